// The page's side of the web backend: the form and its controls as elements of the page, the
// rasterizer's surface shown in a <canvas>, the error box as a modal <dialog>, and text measured
// by the browser. The C++ side calls these functions by the names below (page.h); elements are
// known to it by a number. The page writes no pixel of the surface: it hands the rasterizer the
// glyphs' coverage, and shows the one-colour rectangles and the image data the rasterizer makes
// of the surface.
mergeInto(LibraryManager.library, {
  $scatterPage__deps: ['malloc', 'free'],
  $scatterPage: {
    // The kinds of element, as page.h's ScatterElementKind numbers them, and the tags of each.
    kind: {form: 0, label: 1, edit: 2, button: 3},
    tags: {1: ['LABEL', 'OUTPUT'], 2: ['INPUT'], 3: ['BUTTON']},
    // The elements by number. A control's element is made, or taken from the markup, when it is
    // first named or used (pending holds what it is to be till then).
    elements: [null],
    pending: {},
    // What the backend's part that runs before the program (markup.js) shares with this one.
    backend: function () { return Module['backend'] || {}; },
    test: null,
    // Where the form goes and where the page says the program has ended: index.html has them.
    host: function () { return document.getElementById('scatter') || document.body; },
    css: function (rgb) {
      return 'rgb(' + ((rgb >> 16) & 255) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ')';
    },
    // The form as the page's markup has it made ahead (index.html carries form.html), which the
    // page shows before the program is in: the program takes the form's element and each of
    // its controls' by the control's name in place of making them, and sets on them what it
    // would set on new ones. Without markup (the page that scripts/make-form-markup.sh reads
    // the markup from) it makes them.
    markup: null,
    element: function (id, name) {
      var element = scatterPage.elements[id];
      if (element) return element;
      var wanted = scatterPage.pending[id];
      delete scatterPage.pending[id];
      var parent = scatterPage.element(wanted.parent);
      var found = name && scatterPage.markup ? document.getElementById(name) : null;
      if (found && !found.scatterId && found.parentNode === parent && scatterPage.tags[wanted.kind].indexOf(found.tagName) >= 0)
        element = found;
      else
        element = scatterPage.make(wanted.kind, parent);
      element.scatterId = id;
      scatterPage.elements[id] = element;
      return element;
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
    // What an entry keeps of a paste, by the layer's rule (scatter_page_pasted).
    pasted: function (text) {
      var bytes = new TextEncoder().encode(text);
      var copy = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, copy);
      var kept = Module['_scatter_page_pasted'](copy, bytes.length);
      _free(copy);
      return new TextDecoder().decode(bytes.subarray(0, kept));
    },
    // The colour the form's canvas fills with now, so that a run of fills of one colour sets it
    // once.
    fillColour: -1,
    shown: false,
    // Zoomed out, where a device pixel is larger than a CSS pixel, a smoothed or a nearest-
    // neighbour scale of the surface loses lines: smoothed at 67 % a 1-pixel side is a light
    // grey, scaled by its nearest pixel whole rows and columns go. There the form shows the
    // surface through a canvas of its own, a device pixel a pixel, which takes the darkest of
    // the surface's pixels under each: a side of a rectangle stays as dark as it is drawn. At
    // 100 % and above the surface is shown as it is (the page's style), and this canvas is none.
    zoomed: null,
    zoomedFrame: false,
    // How many device pixels a CSS pixel is: devicePixelRatio, which WebKitGTK leaves at 1 under
    // its zoom. A border's width is snapped to whole device pixels, and to one where it would be
    // less: the surface's column rule, 1px wide and never drawn, is a device pixel wide in CSS
    // pixels where that is more than one, in every engine.
    deviceScale: function (surface) {
      var rule = parseFloat(getComputedStyle(surface).columnRuleWidth);
      var scale = window.devicePixelRatio || 1;
      return rule > 1 ? Math.min(scale, 1 / rule) : scale;
    },
    // The zoomed canvas made, sized or taken away as the scale now asks, and drawn.
    followZoom: function (form) {
      var surface = form.surface;
      var scale = scatterPage.deviceScale(surface);
      var zoomed = scatterPage.zoomed;
      if (scale >= 1) {
        if (zoomed) zoomed.remove();
        scatterPage.zoomed = null;
        return;
      }
      if (!zoomed) {
        zoomed = scatterPage.zoomed = document.createElement('canvas');
        zoomed.className = 'zoomed';
        zoomed.setAttribute('aria-hidden', 'true');
        surface.after(zoomed);
      }
      var width = Math.max(1, Math.floor(surface.width * scale));
      var height = Math.max(1, Math.floor(surface.height * scale));
      if (zoomed.width !== width) zoomed.width = width;
      if (zoomed.height !== height) zoomed.height = height;
      zoomed.style.width = surface.style.width;
      zoomed.style.height = surface.style.height;
      scatterPage.drawZoomed(form);
    },
    // Each device pixel the darkest of the surface's pixels it covers: the surface drawn k times
    // a side by its nearest pixels, each time shifted by a k-th of a device pixel, darkening what
    // is there. A pass samples one point of each device pixel; k of them a side, less than a
    // surface pixel apart, miss no surface pixel.
    drawZoomed: function (form) {
      var zoomed = scatterPage.zoomed;
      if (!zoomed || !form.isConnected) return;
      var surface = form.surface;
      var context = zoomed.getContext('2d');
      context.imageSmoothingEnabled = false;
      context.globalCompositeOperation = 'source-over';
      context.drawImage(surface, 0, 0, zoomed.width, zoomed.height);
      context.globalCompositeOperation = 'darken';
      var across = Math.ceil(surface.width / zoomed.width);
      var down = Math.ceil(surface.height / zoomed.height);
      for (var i = 0; i < across; ++i)
        for (var j = 0; j < down; ++j)
          context.drawImage(surface, 0.5 - (i + 0.5) / across, 0.5 - (j + 0.5) / down, zoomed.width, zoomed.height);
      context.globalCompositeOperation = 'source-over';
    },
    // The surface's canvas has changed: the zoomed one follows before the next frame.
    changed: function (form) {
      if (!scatterPage.zoomed || scatterPage.zoomedFrame) return;
      scatterPage.zoomedFrame = true;
      requestAnimationFrame(function () {
        scatterPage.zoomedFrame = false;
        scatterPage.drawZoomed(form);
      });
    },
    // A zoom changes the view's size in CSS pixels; a new device scale, the resolution.
    watchZoom: function (form) {
      window.addEventListener('resize', function () { scatterPage.followZoom(form); });
      (function watch() {
        var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        query.addEventListener('change', function changed() {
          query.removeEventListener('change', changed);
          scatterPage.followZoom(form);
          watch();
        });
      })();
      scatterPage.followZoom(form);
    }
  },

  scatter_page_create__deps: ['$scatterPage'],
  scatter_page_create: function (kind, parent) {
    var id = scatterPage.elements.length;
    scatterPage.elements.push(null);
    if (kind !== scatterPage.kind.form) {
      scatterPage.pending[id] = {kind: kind, parent: parent};
      return id;
    }
    var backend = scatterPage.backend();
    scatterPage.test = backend.test || null;
    var element = scatterPage.host().querySelector('.form');
    if (element) scatterPage.markup = element;
    else element = scatterPage.make(kind, scatterPage.host());
    element.surface = element.querySelector('canvas.surface');
    element.scatterId = id;
    scatterPage.elements[id] = element;
    // A click of any of its buttons, the markup's or the program's.
    element.addEventListener('click', function (event) {
      var button = event.target instanceof Element && event.target.closest('button');
      if (button && button.scatterId && button.parentNode === element) Module['_scatter_page_clicked'](button.scatterId);
    });
    return id;
  },

  scatter_page_destroy__deps: ['$scatterPage'],
  scatter_page_destroy: function (id) {
    var element = scatterPage.elements[id];
    if (element) element.remove();
    scatterPage.elements[id] = null;
    delete scatterPage.pending[id];
  },

  scatter_page_set_bounds__deps: ['$scatterPage'],
  scatter_page_set_bounds: function (id, left, top, width, height) {
    var element = scatterPage.element(id);
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    if (element.surface) {
      // One surface pixel a CSS pixel; the page's style keeps it unsmoothed when scaled. A
      // canvas given its size, even the same, is cleared: the markup's is filled already.
      if (element.surface.width !== width) element.surface.width = width;
      if (element.surface.height !== height) element.surface.height = height;
      element.surface.style.width = width + 'px';
      element.surface.style.height = height + 'px';
      scatterPage.fillColour = -1;
      return;
    }
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    // A label's text sits at its top, its baseline at the font's ascent.
    if (element.tagName === 'LABEL' || element.tagName === 'OUTPUT')
      element.style.lineHeight = height + 'px';
  },

  // Until the form is first shown an entry's text is its markup's (its default value), which
  // leaves alone what a person has typed into the markup's entry before the program came.
  scatter_page_set_text__deps: ['$scatterPage'],
  scatter_page_set_text: function (id, text) {
    var value = UTF8ToString(text);
    var element = scatterPage.element(id);
    if (element.surface) {
      document.title = value;
    } else if (element.tagName === 'INPUT') {
      if (scatterPage.shown) element.value = value;
      else element.defaultValue = value;
    } else {
      element.textContent = value;
    }
  },

  // The text as UTF-8 in malloc's memory, which the C++ side frees, and its length in bytes: a
  // NUL in it is kept, since the length says where it ends.
  scatter_page_text__deps: ['$scatterPage', 'malloc'],
  scatter_page_text: function (id, length) {
    var value = scatterPage.textOf(scatterPage.element(id));
    var size = lengthBytesUTF8(value);
    var text = _malloc(size + 1);
    stringToUTF8(value, text, size + 1);
    HEAP32[length >> 2] = size;
    return text;
  },

  scatter_page_set_font__deps: ['$scatterPage'],
  scatter_page_set_font: function (id, families, pixels) {
    scatterPage.element(id).style.font = pixels + 'px ' + UTF8ToString(families);
  },

  scatter_page_measure__deps: ['$scatterPage'],
  scatter_page_measure: function (families, pixels, text, width, height) {
    var metrics = scatterPage.measure(pixels + 'px ' + UTF8ToString(families), UTF8ToString(text));
    HEAP32[width >> 2] = metrics.width;
    HEAP32[height >> 2] = metrics.height;
  },

  scatter_page_set_colour__deps: ['$scatterPage'],
  scatter_page_set_colour: function (id, rgb) {
    scatterPage.element(id).style.backgroundColor = scatterPage.css(rgb);
  },

  // The name is the element's id, by which the program takes the markup's element.
  scatter_page_set_name__deps: ['$scatterPage'],
  scatter_page_set_name: function (id, name) {
    var value = UTF8ToString(name);
    scatterPage.element(id, value).id = value;
  },

  scatter_page_set_label_for__deps: ['$scatterPage'],
  scatter_page_set_label_for: function (label, control) {
    var element = scatterPage.element(label);
    if (control === 0) {
      element.removeAttribute('for');
      return;
    }
    var target = scatterPage.element(control);
    if (!target.id) target.id = 'control' + control;
    element.htmlFor = target.id;
  },

  // A label with a name of its own shows a result: an <output> (a status to assistive tools),
  // named so, with its current text as its description.
  scatter_page_set_description__deps: ['$scatterPage'],
  scatter_page_set_description: function (id, name, description) {
    var element = scatterPage.element(id);
    if (element.tagName !== 'OUTPUT') {
      var output = document.createElement('output');
      output.id = element.id;
      output.className = 'label';
      output.style.cssText = element.style.cssText;
      output.textContent = element.textContent;
      output.scatterId = id;
      element.replaceWith(output);
      scatterPage.elements[id] = element = output;
    }
    element.setAttribute('aria-label', UTF8ToString(name));
    element.setAttribute('aria-description', UTF8ToString(description));
  },

  // Puts the focusable controls in their tab order at the end of the form (the page's order is
  // its tab order; the markup's already is), takes away what of the markup the program did not
  // take, and shows the form.
  scatter_page_show__deps: ['$scatterPage'],
  scatter_page_show: function (form, order, count) {
    var element = scatterPage.elements[form];
    var controls = [];
    for (var i = 0; i < count; ++i) controls.push(scatterPage.element(HEAP32[(order >> 2) + i]));
    var tail = Array.prototype.slice.call(element.children, element.children.length - count);
    if (controls.some(function (control, i) { return tail[i] !== control; }))
      controls.forEach(function (control) { element.appendChild(control); });
    Array.from(element.children).forEach(function (child) {
      if (child === element.surface || child === scatterPage.zoomed) return;
      if (!child.scatterId) child.remove();
      else if (controls.indexOf(child) < 0 && (child.tagName === 'INPUT' || child.tagName === 'BUTTON'))
        child.tabIndex = -1;
    });
    element.hidden = false;
    if (!scatterPage.shown) {
      scatterPage.backend().pasted = scatterPage.pasted;
      scatterPage.watchZoom(element);
    }
    scatterPage.shown = true;
    // Lets a test know when the first frame with the form has been drawn (the markup's, when
    // there is one: markup.js has said so).
    var test = scatterPage.test;
    if (test && test.firstFrame === undefined) {
      requestAnimationFrame(function () {
        setTimeout(function () {
          if (test.firstFrame === undefined) test.firstFrame = performance.now();
        }, 0);
      });
    }
  },

  // The first focus of a form the markup made ahead is the page's, given as it showed the form
  // (markup.js): the program does not take it back from where a person has moved it since.
  scatter_page_focus__deps: ['$scatterPage'],
  scatter_page_focus: function (id) {
    var element = scatterPage.element(id);
    if (scatterPage.markup && !scatterPage.markup.focusTaken) {
      scatterPage.markup.focusTaken = true;
      if (scatterPage.backend().focusGiven) return;
    }
    // Without preventScroll the first focus, in the control column, would scroll a narrow
    // screen's first view past the field.
    element.focus({preventScroll: true});
  },

  // Shows a part of the surface on the form's canvas as the rasterizer hands it over: a
  // rectangle of one colour, a fillRect, which at whole pixels, with no transform and in an
  // opaque colour sets exactly its pixels; or image data (red, green, blue and alpha a pixel),
  // a putImageData.
  scatter_page_fill_rect__deps: ['$scatterPage'],
  scatter_page_fill_rect: function (form, left, top, width, height, rgb) {
    var context = scatterPage.elements[form].surface.getContext('2d');
    if (rgb !== scatterPage.fillColour) {
      scatterPage.fillColour = rgb;
      context.fillStyle = scatterPage.css(rgb);
    }
    context.fillRect(left, top, width, height);
    scatterPage.changed(scatterPage.elements[form]);
    if (scatterPage.test) ++scatterPage.test.fills;
  },

  scatter_page_put__deps: ['$scatterPage'],
  scatter_page_put: function (form, rgba, left, top, width, height) {
    var context = scatterPage.elements[form].surface.getContext('2d');
    var data = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(data, width, height), left, top);
    scatterPage.changed(scatterPage.elements[form]);
    if (scatterPage.test) ++scatterPage.test.blits;
  },

  // The whole canvas in one colour: what an erased surface looks like.
  scatter_page_fill__deps: ['$scatterPage'],
  scatter_page_fill: function (form, rgb) {
    var canvas = scatterPage.elements[form].surface;
    var context = canvas.getContext('2d');
    context.fillStyle = scatterPage.css(rgb);
    scatterPage.fillColour = rgb;
    context.fillRect(0, 0, canvas.width, canvas.height);
    scatterPage.changed(scatterPage.elements[form]);
  },

  // How much the glyphs of a text cover each pixel of a box about its cell, whose top-left
  // corner is at 0, 0: the browser draws the text smoothed on a scratch canvas, and each pixel's
  // alpha is its coverage, 0 to 255, a byte a pixel in malloc's memory, which the C++ side frees.
  // The box's left, top, right and bottom go to their four pointers.
  scatter_page_text_coverage__deps: ['$scatterPage', 'malloc'],
  scatter_page_text_coverage: function (text, families, size, boxLeft, boxTop, boxRight, boxBottom) {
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
    HEAP32[boxLeft >> 2] = left;
    HEAP32[boxTop >> 2] = top;
    HEAP32[boxRight >> 2] = right;
    HEAP32[boxBottom >> 2] = bottom;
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
    // As with the desktop's box, Enter presses OK wherever its focus is, and so does Space where
    // the focus is on the box itself (Firefox gives it the focus on a click outside it); Tab and
    // Shift+Tab keep the focus on OK, its one control (left alone, WebKit's Tab and Firefox's
    // Shift+Tab take it to the <dialog>; WebKitGTK names Shift+Tab's key Unidentified, its code
    // Tab); and a click on the form behind it leaves the focus in the box.
    dialog.addEventListener('keydown', function (event) {
      if (event.key === 'Enter' || (event.key === ' ' && event.target !== ok)) {
        event.preventDefault();
        close();
      } else if (event.key === 'Tab' || event.code === 'Tab') {
        event.preventDefault();
        ok.focus();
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
