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
  // What a test reads of the page, in one object (window.scatterTest, which start.js makes), there
  // only when the page is opened with ?test: when the first frame with the form was drawn, when
  // the program was ready, how many parts of the surface were copied to the canvas (blits) and
  // how many rectangles filled (fills), and where the page's markup of the form is not what the
  // program makes (stale).
  $scatterPage__postset:
    "scatterPage.test = new URLSearchParams(location.search).has('test') ? " +
    "Object.assign(window.scatterTest || (window.scatterTest = {firstFrame: undefined}), " +
    "{blits: 0, fills: 0, stale: []}) : null;",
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
    // The form as the page's markup has it made ahead (index.html carries form.html), which the
    // page shows before the program is in: the program takes its elements in place of making
    // them, each the next of its kind, and sets on them what it would set on new ones. Without
    // markup (the page that scripts/make-form-markup.sh reads the markup from) it makes them.
    markup: null,
    ofKind: {1: 'label, output', 2: 'input', 3: 'button'},
    adopt: function (kind) {
      if (kind === scatterPage.kind.form) {
        var form = scatterPage.host().querySelector('.form');
        if (!form) return null;
        form.surface = form.querySelector('canvas.surface');
        var queues = {};
        for (var k in scatterPage.ofKind) queues[k] = Array.from(form.querySelectorAll(scatterPage.ofKind[k]));
        scatterPage.markup = {form: form, queues: queues, focused: false};
        return form;
      }
      return scatterPage.markup && scatterPage.markup.queues[kind].shift() || null;
    },
    make: function (kind, parent) {
      var kinds = scatterPage.kind;
      var element;
      if (kind === kinds.form) {
        element = document.createElement('div');
        element.className = 'form';
        element.hidden = true;
        var canvas = document.createElement('canvas');
        canvas.className = 'surface';
        canvas.setAttribute('aria-hidden', 'true');
        element.appendChild(canvas);
        element.surface = canvas;
      } else {
        element = document.createElement(kind === kinds.label ? 'label' :
                                         kind === kinds.edit ? 'input' : 'button');
        if (kind === kinds.edit) {
          element.type = 'text';
          element.autocomplete = 'off';
          element.spellcheck = false;
        }
        if (kind === kinds.button) element.type = 'button';
      }
      parent.appendChild(element);
      return element;
    },
    // Sets something on an element and, in ?test with markup, on its twin: the same element made
    // from nothing, off the page, against which the markup is held once the form is shown.
    each: function (id, set) {
      var element = scatterPage.elements[id];
      set(element, false);
      if (element.twin) set(element.twin, true);
    },
    // What an element is, to compare the markup's with the twin's: its tag, attributes, styles
    // and text (the form's hidden is the page's to take away, once the faces are in).
    snapshot: function (element) {
      var seen = {tag: element.tagName.toLowerCase()};
      for (var i = 0; i < element.attributes.length; ++i) {
        var attribute = element.attributes[i];
        if (attribute.name !== 'style' && !(element.surface && attribute.name === 'hidden'))
          seen[attribute.name] = attribute.value;
      }
      for (var s = 0; s < element.style.length; ++s)
        seen['style ' + element.style[s]] = element.style.getPropertyValue(element.style[s]);
      if (/^(LABEL|OUTPUT|BUTTON)$/.test(element.tagName)) seen.text = element.textContent;
      if (element.surface)
        seen.children = Array.from(element.children, function (child) { return child.id || child.tagName.toLowerCase(); }).join(' ');
      return seen;
    },
    // A difference, as the test reads it: what differs, and for a value of an element, which
    // element (its id and tag), which value (key) and its two sides.
    stale: function (what, difference) {
      scatterPage.test.stale.push(Object.assign({what: what}, difference));
    },
    quoted: function (value) { return value === undefined ? 'none' : JSON.stringify(value); },
    // Once the form is shown: every difference between the markup as it came and what the
    // program makes, every element of the markup it did not take and every one it had to make.
    holdMarkup: function () {
      var markup = scatterPage.markup;
      for (var k in markup.queues)
        markup.queues[k].forEach(function (left) { scatterPage.stale('the markup\'s ' + (left.id || left.tagName) + ' was never adopted'); });
      scatterPage.elements.forEach(function (element) {
        if (!element || !element.twin) return;
        var pairs = [[element, element.twin]];
        if (element.surface) pairs.push([element.surface, element.twin.surface]);
        pairs.forEach(function (pair) {
          var name = pair[1].id || pair[1].className || pair[1].tagName;
          if (pair[0].madeAnew) return scatterPage.stale('the markup lacks ' + name + ', made anew');
          var had = pair[0].markup;
          var made = scatterPage.snapshot(pair[1]);
          Object.keys(Object.assign({}, had, made)).forEach(function (key) {
            if (had[key] !== made[key])
              scatterPage.stale(name + '\'s ' + key + ' is ' + scatterPage.quoted(had[key]) + ' in the markup, ' +
                                scatterPage.quoted(made[key]) + ' as the program makes it',
                                {element: name, tag: made.tag, key: key, markup: had[key], program: made[key]});
          });
        });
      });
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
    shown: false,
    test: null
  },

  scatter_page_create__deps: ['$scatterPage'],
  scatter_page_create: function (kind, parent) {
    var isForm = kind === scatterPage.kind.form;
    var element = scatterPage.adopt(kind);
    var test = scatterPage.test;
    if (element) {
      if (test) {
        element.markup = scatterPage.snapshot(element);
        if (isForm) element.surface.markup = scatterPage.snapshot(element.surface);
        element.twin = scatterPage.make(kind, isForm ? document.createElement('div') : scatterPage.elements[parent].twin);
      }
    } else {
      element = scatterPage.make(kind, isForm ? scatterPage.host() : scatterPage.elements[parent]);
      if (scatterPage.markup) {
        element.madeAnew = true;
        if (test) element.twin = scatterPage.make(kind, scatterPage.elements[parent].twin);
      }
    }
    var id = scatterPage.add(element);
    if (kind === scatterPage.kind.button)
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
    scatterPage.each(id, function (element) {
      element.style.width = width + 'px';
      element.style.height = height + 'px';
      if (element.surface) {
        // One surface pixel a CSS pixel; the page's style keeps it unsmoothed when scaled. A
        // canvas given its size, even the same, is cleared: the markup's is filled already.
        if (element.surface.width !== width) element.surface.width = width;
        if (element.surface.height !== height) element.surface.height = height;
        element.surface.style.width = width + 'px';
        element.surface.style.height = height + 'px';
        return;
      }
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      // A label's text sits at its top, its baseline at the font's ascent.
      if (element.tagName === 'LABEL' || element.tagName === 'OUTPUT')
        element.style.lineHeight = height + 'px';
    });
  },

  // Until the form is first shown an entry's text is its markup's (its default value), which
  // leaves alone what a person has typed into the markup's entry before the program came.
  scatter_page_set_text__deps: ['$scatterPage'],
  scatter_page_set_text: function (id, text) {
    var value = UTF8ToString(text);
    scatterPage.each(id, function (element, twin) {
      if (element.surface) {
        if (twin) return;
        if (scatterPage.test && scatterPage.markup && !scatterPage.shown && document.title !== value)
          scatterPage.stale('index.html\'s title is ' + JSON.stringify(document.title) + ', the program\'s ' + JSON.stringify(value));
        document.title = value;
      } else if (element.tagName === 'INPUT') {
        if (scatterPage.shown) element.value = value;
        else element.defaultValue = value;
      } else {
        element.textContent = value;
      }
    });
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
    var font = pixels + 'px ' + UTF8ToString(families);
    scatterPage.each(id, function (element) { element.style.font = font; });
  },

  scatter_page_measure__deps: ['$scatterPage'],
  scatter_page_measure: function (families, pixels, text, size) {
    var metrics = scatterPage.measure(pixels + 'px ' + UTF8ToString(families), UTF8ToString(text));
    HEAP32[size >> 2] = metrics.width;
    HEAP32[(size >> 2) + 1] = metrics.height;
  },

  scatter_page_set_colour__deps: ['$scatterPage'],
  scatter_page_set_colour: function (id, rgb) {
    scatterPage.each(id, function (element) { element.style.backgroundColor = scatterPage.css(rgb); });
  },

  scatter_page_set_name__deps: ['$scatterPage'],
  scatter_page_set_name: function (id, name) {
    var value = UTF8ToString(name);
    scatterPage.each(id, function (element) { element.id = value; });
  },

  scatter_page_set_label_for__deps: ['$scatterPage'],
  scatter_page_set_label_for: function (label, control) {
    scatterPage.each(label, function (element, twin) {
      if (control === 0) {
        element.removeAttribute('for');
        return;
      }
      var target = twin ? scatterPage.elements[control].twin : scatterPage.elements[control];
      if (!target.id) target.id = 'control' + control;
      element.htmlFor = target.id;
    });
  },

  // A label with a name of its own shows a result: an <output> (a status to assistive tools),
  // named so, with its current text as its description.
  scatter_page_set_description__deps: ['$scatterPage'],
  scatter_page_set_description: function (id, name, description) {
    function asOutput(element) {
      if (element.tagName === 'OUTPUT') return element;
      var output = document.createElement('output');
      output.id = element.id;
      output.className = 'label';
      output.style.cssText = element.style.cssText;
      output.textContent = element.textContent;
      element.replaceWith(output);
      return output;
    }
    var element = scatterPage.elements[id];
    var twin = element.twin;
    scatterPage.elements[id] = element = asOutput(element);
    if (twin) element.twin = asOutput(twin);
    scatterPage.each(id, function (shown) {
      shown.setAttribute('aria-label', UTF8ToString(name));
      shown.setAttribute('aria-description', UTF8ToString(description));
    });
  },

  // Puts the focusable controls in their tab order at the end of the form (the page's order is
  // its tab order; the markup's already is) and shows the form.
  scatter_page_show__deps: ['$scatterPage'],
  scatter_page_show: function (form, order, count) {
    var ids = [];
    for (var i = 0; i < count; ++i) ids.push(HEAP32[(order >> 2) + i]);
    scatterPage.each(form, function (element, twin) {
      var controls = ids.map(function (id) {
        return twin ? scatterPage.elements[id].twin : scatterPage.elements[id];
      });
      var tail = Array.prototype.slice.call(element.children, element.children.length - count);
      if (controls.some(function (control, i) { return tail[i] !== control; }))
        controls.forEach(function (control) { element.appendChild(control); });
      for (var k = 1; k < scatterPage.elements.length; ++k) {
        var other = scatterPage.elements[k] && (twin ? scatterPage.elements[k].twin : scatterPage.elements[k]);
        if (other && other.parentNode === element && ids.indexOf(k) < 0 &&
            (other.tagName === 'INPUT' || other.tagName === 'BUTTON'))
          other.tabIndex = -1;
      }
      element.hidden = false;
    });
    var test = scatterPage.test;
    if (test && scatterPage.markup && !scatterPage.shown) scatterPage.holdMarkup();
    scatterPage.shown = true;
    // Lets a test know when the first frame with the form has been drawn.
    if (test && test.firstFrame === undefined) {
      requestAnimationFrame(function () {
        setTimeout(function () {
          if (test.firstFrame === undefined) test.firstFrame = performance.now();
        }, 0);
      });
    }
  },

  // The first focus of a form the markup made ahead is the page's, given as it showed the form
  // (start.js): the program does not take it back from where a person has moved it since.
  scatter_page_focus__deps: ['$scatterPage'],
  scatter_page_focus: function (id) {
    var element = scatterPage.elements[id];
    var markup = scatterPage.markup;
    if (markup && !markup.focused) {
      markup.focused = true;
      if (scatterPage.test && Module['firstFocus'] !== element)
        scatterPage.stale('the page gave the first focus to ' + (Module['firstFocus'] || {}).id + ', the program gives it to ' + element.id);
      return;
    }
    // Without preventScroll the first focus, in the control column, would scroll a narrow
    // screen's first view past the field.
    element.focus({preventScroll: true});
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
