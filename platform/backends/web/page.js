// The page's side of the web backend: the form and its controls as elements of the page, the
// rasterizer's surface shown in a <canvas>, the error box as a modal <dialog>, and text measured
// by the browser. The C++ side calls these functions by the names below (page.h); elements are
// known to it by a number. The page writes no pixel of the surface: it hands the rasterizer the
// glyphs' coverage, and shows the one-colour rectangles and the image data the rasterizer makes
// of the surface.
mergeInto(LibraryManager.library, {
  // What a test reads of the page, in one object (window.scatterTest), there only when the page
  // is opened with ?test: when the first frame with the form was drawn, and how many parts of
  // the surface were copied to the canvas (blits) and how many rectangles filled (fills).
  $scatterPage__postset:
    "scatterPage.test = new URLSearchParams(location.search).has('test') ? " +
    "(window.scatterTest = {firstFrame: undefined, blits: 0, fills: 0}) : null;",
  $scatterPage: {
    // The kinds of element, as page.h's ScatterElementKind numbers them.
    kind: {form: 0, label: 1, edit: 2, button: 3},
    elements: [null],
    // Where the form goes and where the page says the program has ended: index.html has them.
    host: function () { return document.getElementById('scatter') || document.body; },
    add: function (element) {
      scatterPage.elements.push(element);
      return scatterPage.elements.length - 1;
    },
    css: function (rgb) {
      return 'rgb(' + ((rgb >> 16) & 255) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ')';
    },
    scratch: null,
    context: function () {
      if (!scatterPage.scratch) {
        scatterPage.scratch = document.createElement('canvas');
        scatterPage.scratch.width = 64;
        scatterPage.scratch.height = 64;
      }
      return scatterPage.scratch.getContext('2d', {willReadFrequently: true});
    },
    // The advance and the line height of a text in a font, as the label sizes itself.
    measure: function (font, text) {
      var context = scatterPage.context();
      context.font = font;
      var metrics = context.measureText(text);
      return {
        width: Math.round(metrics.width),
        ascent: Math.round(metrics.fontBoundingBoxAscent),
        height: Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent),
        left: Math.floor(-metrics.actualBoundingBoxLeft),
        right: Math.ceil(metrics.actualBoundingBoxRight),
        inkTop: Math.ceil(metrics.actualBoundingBoxAscent),
        inkBottom: Math.ceil(metrics.actualBoundingBoxDescent)
      };
    },
    // The text an element shows: the form's is the page's title.
    textOf: function (element) {
      if (element.surface) return document.title;
      return element.tagName === 'INPUT' ? element.value : element.textContent;
    },
    test: null
  },

  scatter_page_create__deps: ['$scatterPage'],
  scatter_page_create: function (kind, parent) {
    var element;
    var kinds = scatterPage.kind;
    if (kind === kinds.form) {
      element = document.createElement('div');
      element.className = 'form';
      element.hidden = true;
      var canvas = document.createElement('canvas');
      canvas.className = 'surface';
      canvas.setAttribute('aria-hidden', 'true');
      element.appendChild(canvas);
      element.surface = canvas;
      scatterPage.host().appendChild(element);
    } else {
      element = document.createElement(kind === kinds.label ? 'label' :
                                       kind === kinds.edit ? 'input' : 'button');
      if (kind === kinds.edit) {
        element.type = 'text';
        element.autocomplete = 'off';
        element.spellcheck = false;
        // A one-line entry keeps what comes before the first line break of a paste, as the
        // classic edit control does; left alone, the browser would join the lines.
        element.addEventListener('paste', function (event) {
          var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
          var lineBreak = text.search(/[\r\n]/);
          if (lineBreak < 0) return;
          event.preventDefault();
          element.setRangeText(text.slice(0, lineBreak), element.selectionStart,
                               element.selectionEnd, 'end');
        });
      }
      if (kind === kinds.button) element.type = 'button';
      scatterPage.elements[parent].appendChild(element);
    }
    var id = scatterPage.add(element);
    if (kind === kinds.button)
      element.addEventListener('click', function () { Module['_scatter_page_clicked'](id); });
    return id;
  },

  scatter_page_destroy__deps: ['$scatterPage'],
  scatter_page_destroy: function (id) {
    var element = scatterPage.elements[id];
    if (element) element.remove();
    scatterPage.elements[id] = null;
  },

  scatter_page_set_bounds__deps: ['$scatterPage'],
  scatter_page_set_bounds: function (id, left, top, width, height) {
    var element = scatterPage.elements[id];
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    if (element.surface) {
      // One surface pixel a CSS pixel; the page's style keeps it unsmoothed when scaled.
      element.surface.width = width;
      element.surface.height = height;
      element.surface.style.width = width + 'px';
      element.surface.style.height = height + 'px';
      return;
    }
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    // A label's text sits at its top, its baseline at the font's ascent.
    if (element.tagName === 'LABEL' || element.tagName === 'OUTPUT')
      element.style.lineHeight = height + 'px';
  },

  scatter_page_set_text__deps: ['$scatterPage'],
  scatter_page_set_text: function (id, text) {
    var element = scatterPage.elements[id];
    var value = UTF8ToString(text);
    if (element.surface) document.title = value;
    else if (element.tagName === 'INPUT') element.value = value;
    else element.textContent = value;
  },

  // The text as UTF-8 in malloc's memory, which the C++ side frees, and its length in bytes: a
  // NUL in it is kept, since the length says where it ends.
  scatter_page_text__deps: ['$scatterPage', 'malloc'],
  scatter_page_text: function (id, length) {
    var value = scatterPage.textOf(scatterPage.elements[id]);
    var size = lengthBytesUTF8(value);
    var text = _malloc(size + 1);
    stringToUTF8(value, text, size + 1);
    HEAP32[length >> 2] = size;
    return text;
  },

  scatter_page_set_font__deps: ['$scatterPage'],
  scatter_page_set_font: function (id, families, pixels) {
    scatterPage.elements[id].style.font = pixels + 'px ' + UTF8ToString(families);
  },

  scatter_page_measure__deps: ['$scatterPage'],
  scatter_page_measure: function (families, pixels, text, size) {
    var metrics = scatterPage.measure(pixels + 'px ' + UTF8ToString(families), UTF8ToString(text));
    HEAP32[size >> 2] = metrics.width;
    HEAP32[(size >> 2) + 1] = metrics.height;
  },

  scatter_page_set_colour__deps: ['$scatterPage'],
  scatter_page_set_colour: function (id, rgb) {
    scatterPage.elements[id].style.backgroundColor = scatterPage.css(rgb);
  },

  scatter_page_set_name__deps: ['$scatterPage'],
  scatter_page_set_name: function (id, name) {
    scatterPage.elements[id].id = UTF8ToString(name);
  },

  scatter_page_set_label_for__deps: ['$scatterPage'],
  scatter_page_set_label_for: function (label, control) {
    var element = scatterPage.elements[label];
    if (control === 0) {
      element.removeAttribute('for');
      return;
    }
    var target = scatterPage.elements[control];
    if (!target.id) target.id = 'control' + control;
    element.htmlFor = target.id;
  },

  // A label with a name of its own shows a result: an <output> (a status to assistive tools),
  // named so, with its current text as its description.
  scatter_page_set_description__deps: ['$scatterPage'],
  scatter_page_set_description: function (id, name, description) {
    var element = scatterPage.elements[id];
    if (element.tagName !== 'OUTPUT') {
      var output = document.createElement('output');
      output.id = element.id;
      output.className = 'label';
      output.style.cssText = element.style.cssText;
      output.textContent = element.textContent;
      element.replaceWith(output);
      scatterPage.elements[id] = element = output;
    }
    element.setAttribute('aria-label', UTF8ToString(name));
    element.setAttribute('aria-description', UTF8ToString(description));
  },

  // Puts the focusable controls in their tab order at the end of the form (the page's order is
  // its tab order) and shows the form.
  scatter_page_show__deps: ['$scatterPage'],
  scatter_page_show: function (form, order, count) {
    var element = scatterPage.elements[form];
    var inOrder = {};
    for (var i = 0; i < count; ++i) {
      var control = scatterPage.elements[HEAP32[(order >> 2) + i]];
      inOrder[HEAP32[(order >> 2) + i]] = true;
      element.appendChild(control);
    }
    for (var k = 1; k < scatterPage.elements.length; ++k) {
      var other = scatterPage.elements[k];
      if (other && other.parentNode === element && !inOrder[k] &&
          (other.tagName === 'INPUT' || other.tagName === 'BUTTON'))
        other.tabIndex = -1;
    }
    element.hidden = false;
    // Lets a test know when the first frame with the form has been drawn.
    var test = scatterPage.test;
    if (test && test.firstFrame === undefined) {
      requestAnimationFrame(function () {
        setTimeout(function () {
          if (test.firstFrame === undefined) test.firstFrame = performance.now();
        }, 0);
      });
    }
  },

  scatter_page_focus__deps: ['$scatterPage'],
  scatter_page_focus: function (id) {
    // Without preventScroll the first focus, in the control column, would scroll a narrow
    // screen's first view past the field.
    scatterPage.elements[id].focus({preventScroll: true});
  },

  // Shows parts of the surface on the form's canvas as the rasterizer hands them over: first
  // rectangles of one colour each (left, top, width, height and colour, those of one colour
  // together), each a fillRect, which at whole pixels, with no transform and in an opaque
  // colour sets exactly its pixels; then image data (red, green, blue and alpha a pixel, the
  // parts one after another), a putImageData a part.
  scatter_page_blit__deps: ['$scatterPage'],
  scatter_page_blit: function (form, rgba, boxes, count, fills, fillCount) {
    var context = scatterPage.elements[form].surface.getContext('2d');
    for (var f = 0, colour = -1; f < fillCount; ++f) {
      var fill = (fills >> 2) + 5 * f;
      if (HEAP32[fill + 4] !== colour) {
        colour = HEAP32[fill + 4];
        context.fillStyle = scatterPage.css(colour);
      }
      context.fillRect(HEAP32[fill], HEAP32[fill + 1], HEAP32[fill + 2], HEAP32[fill + 3]);
      if (scatterPage.test) ++scatterPage.test.fills;
    }
    for (var i = 0, at = rgba; i < count; ++i) {
      var box = (boxes >> 2) + 4 * i;
      var width = HEAP32[box + 2];
      var height = HEAP32[box + 3];
      if (width <= 0 || height <= 0) continue;
      var data = new Uint8ClampedArray(HEAPU8.buffer, at, width * height * 4);
      context.putImageData(new ImageData(data, width, height), HEAP32[box], HEAP32[box + 1]);
      at += width * height * 4;
      if (scatterPage.test) ++scatterPage.test.blits;
    }
  },

  // The whole canvas in one colour: what an erased surface looks like.
  scatter_page_fill__deps: ['$scatterPage'],
  scatter_page_fill: function (form, rgb) {
    var canvas = scatterPage.elements[form].surface;
    var context = canvas.getContext('2d');
    context.fillStyle = scatterPage.css(rgb);
    context.fillRect(0, 0, canvas.width, canvas.height);
  },

  // How much the glyphs of a text cover each pixel of a box about its cell, whose top-left
  // corner is at 0, 0: the browser draws the text smoothed on a scratch canvas, and each pixel's
  // alpha is its coverage, 0 to 255, a byte a pixel in malloc's memory, which the C++ side frees.
  // The box's left, top, right and bottom go to box[0..3].
  scatter_page_text_coverage__deps: ['$scatterPage', 'malloc'],
  scatter_page_text_coverage: function (text, families, size, box) {
    var font = size + 'px ' + UTF8ToString(families);
    var value = UTF8ToString(text);
    var metrics = scatterPage.measure(font, value);
    var pad = 2;
    var left = Math.min(0, metrics.left) - pad;
    var right = Math.max(metrics.width, metrics.right) + pad;
    var top = Math.min(0, metrics.ascent - metrics.inkTop) - pad;
    var bottom = Math.max(metrics.height, metrics.ascent + metrics.inkBottom) + pad;
    var width = right - left;
    var height = bottom - top;
    var context = scatterPage.context();
    if (context.canvas.width < width || context.canvas.height < height) {
      context.canvas.width = Math.max(context.canvas.width, width);
      context.canvas.height = Math.max(context.canvas.height, height);
    }
    context.clearRect(0, 0, width, height);
    context.font = font;
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    context.fillText(value, -left, metrics.ascent - top);
    var pixels = context.getImageData(0, 0, width, height).data;
    var coverage = _malloc(width * height);
    for (var i = 0, count = width * height; i < count; ++i)
      HEAPU8[coverage + i] = pixels[4 * i + 3];
    HEAP32[box >> 2] = left;
    HEAP32[(box >> 2) + 1] = top;
    HEAP32[(box >> 2) + 2] = right;
    HEAP32[(box >> 2) + 3] = bottom;
    return coverage;
  },

  // The error box: modal over the whole page, so the form takes no presses while it is up.
  // Enter (on its OK button) and Escape close it; the focus then goes back where it was.
  scatter_page_show_error__deps: ['$scatterPage'],
  scatter_page_show_error: function (title, text, length) {
    var dialog = document.createElement('dialog');
    dialog.className = 'error-box';
    dialog.setAttribute('role', 'alertdialog');
    var heading = document.createElement('div');
    heading.className = 'title';
    heading.id = 'error-box-title-' + scatterPage.elements.length;
    heading.textContent = UTF8ToString(title);
    var message = document.createElement('p');
    message.className = 'message';
    message.id = heading.id + '-message';
    // Decoded by its length: UTF8ToString would stop at a NUL that an entry's text holds.
    message.textContent = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
    var ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    // The program is told at once that the box is gone: the 'close' event comes a task later,
    // and a press the browser puts before that task would be taken as one made while the box
    // was up.
    var released = false;
    function release() {
      if (released) return;
      released = true;
      Module['_scatter_page_error_closed']();
    }
    function close() {
      dialog.close();
      release();
    }
    ok.addEventListener('click', close);
    dialog.setAttribute('aria-labelledby', heading.id);
    dialog.setAttribute('aria-describedby', message.id);
    dialog.append(heading, message, ok);
    // Closed, the dialog gives the focus back to where it was, as the desktop's box does.
    dialog.addEventListener('cancel', release);
    dialog.addEventListener('close', function () {
      dialog.remove();
      release();
    });
    // As with the desktop's box, Enter presses OK wherever its focus is, and a click on the form
    // behind it leaves the focus in the box.
    dialog.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') {
        event.preventDefault();
        close();
      }
    });
    dialog.addEventListener('focusout', function (event) {
      if (!dialog.contains(event.relatedTarget))
        setTimeout(function () { if (dialog.open) ok.focus(); }, 0);
    });
    document.body.appendChild(dialog);
    dialog.showModal();
    ok.focus();
  },

  // The program has ended: its form goes, and the page says so and offers a new start.
  scatter_page_end__deps: ['$scatterPage'],
  scatter_page_end: function (form) {
    var element = scatterPage.elements[form];
    if (element) element.remove();
    // The form's heading goes with it; the page's own says the program has ended.
    var heading = document.getElementById('form-heading');
    if (heading) heading.hidden = true;
    var ended = document.getElementById('ended');
    if (ended) {
      ended.hidden = false;
      var again = ended.querySelector('button');
      if (again) again.focus();
    }
  }
});
