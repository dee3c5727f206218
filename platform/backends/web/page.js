// The page's side of the web backend: the form and its controls as elements of the page, the
// rasterizer's surface shown in a <canvas>, the error box as a modal <dialog>, and text measured
// and drawn by the browser. The C++ side calls these functions by the names below (page.h);
// elements are known to it by a number.
mergeInto(LibraryManager.library, {
  $scatterPage: {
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
    lastFocus: null
  },

  scatter_page_create__deps: ['$scatterPage'],
  scatter_page_create: function (kind, parent) {
    var element;
    if (kind === 0) {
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
      element = document.createElement(kind === 1 ? 'label' : kind === 2 ? 'input' : 'button');
      if (kind === 2) {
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
      if (kind === 3) element.type = 'button';
      scatterPage.elements[parent].appendChild(element);
    }
    var id = scatterPage.add(element);
    if (kind === 3)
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

  scatter_page_text_length__deps: ['$scatterPage'],
  scatter_page_text_length: function (id) {
    var element = scatterPage.elements[id];
    var value = element.surface ? document.title : element.tagName === 'INPUT' ? element.value : element.textContent;
    element.lastRead = value;
    return lengthBytesUTF8(value);
  },

  scatter_page_copy_text__deps: ['$scatterPage'],
  scatter_page_copy_text: function (id, buffer, size) {
    stringToUTF8(scatterPage.elements[id].lastRead || '', buffer, size);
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
    // Lets the page (and a test) know when the first frame with the form has been drawn.
    requestAnimationFrame(function () {
      setTimeout(function () {
        if (window.scatterFirstFrame === undefined) window.scatterFirstFrame = performance.now();
        document.dispatchEvent(new Event('scatter-shown'));
      }, 0);
    });
  },

  scatter_page_focus__deps: ['$scatterPage'],
  scatter_page_focus: function (id) {
    scatterPage.elements[id].focus();
  },

  // Copies a part of the surface (0xFFRRGGBB a pixel) onto the form's canvas.
  scatter_page_blit__deps: ['$scatterPage'],
  scatter_page_blit: function (form, pixels, stride, left, top, width, height) {
    var canvas = scatterPage.elements[form].surface;
    if (width <= 0 || height <= 0) return;
    var image = new ImageData(width, height);
    // 0xFFRRGGBB in memory is B, G, R, A; the canvas wants R, G, B, A: swap red and blue,
    // a word at a time.
    var target = new Uint32Array(image.data.buffer);
    var source = HEAPU32;
    var at = 0;
    for (var y = 0; y < height; ++y) {
      var row = (pixels >> 2) + (top + y) * stride + left;
      for (var x = 0; x < width; ++x) {
        var p = source[row + x];
        target[at++] = (p & 0xFF00FF00) | ((p >>> 16) & 0xFF) | ((p & 0xFF) << 16);
      }
    }
    canvas.getContext('2d').putImageData(image, left, top);
    window.scatterBlits = (window.scatterBlits || 0) + 1;
    window.scatterBlitPixels = (window.scatterBlitPixels || 0) + width * height;
  },

  // The whole canvas in one colour: what an erased surface looks like.
  scatter_page_fill__deps: ['$scatterPage'],
  scatter_page_fill: function (form, rgb) {
    var canvas = scatterPage.elements[form].surface;
    var context = canvas.getContext('2d');
    context.fillStyle = scatterPage.css(rgb);
    context.fillRect(0, 0, canvas.width, canvas.height);
  },

  // Writes text into the surface in pure colour: the browser draws it smoothed on a scratch
  // canvas, and every pixel it covers by half or more takes the font's colour; no other pixel
  // changes (the canvas fills the cell itself). The pixels it may have changed go to
  // changed[0..3].
  scatter_page_paint_text__deps: ['$scatterPage'],
  scatter_page_paint_text: function (pixels, surfaceWidth, surfaceHeight, x, y, text, families,
                                     size, colour, changed) {
    var font = size + 'px ' + UTF8ToString(families);
    var value = UTF8ToString(text);
    var metrics = scatterPage.measure(font, value);
    var pad = 2;
    var inkLeft = Math.min(0, metrics.left) - pad;
    var inkRight = Math.max(metrics.width, metrics.right) + pad;
    var inkTop = Math.min(0, metrics.ascent - metrics.inkTop) - pad;
    var inkBottom = Math.max(metrics.height, metrics.ascent + metrics.inkBottom) + pad;
    var width = inkRight - inkLeft;
    var height = inkBottom - inkTop;
    var context = scatterPage.context();
    if (context.canvas.width < width || context.canvas.height < height) {
      context.canvas.width = Math.max(context.canvas.width, width);
      context.canvas.height = Math.max(context.canvas.height, height);
    }
    context.clearRect(0, 0, width, height);
    context.font = font;
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    context.fillText(value, -inkLeft, metrics.ascent - inkTop);
    var alpha = context.getImageData(0, 0, width, height).data;
    var surface = HEAPU32;
    var base = pixels >> 2;
    var ink = 0xFF000000 | colour;
    for (var j = 0; j < height; ++j) {
      var sy = y + inkTop + j;
      if (sy < 0 || sy >= surfaceHeight) continue;
      for (var i = 0; i < width; ++i) {
        var sx = x + inkLeft + i;
        if (sx < 0 || sx >= surfaceWidth) continue;
        if (alpha[(j * width + i) * 4 + 3] >= 128) surface[base + sy * surfaceWidth + sx] = ink >>> 0;
      }
    }
    HEAP32[changed >> 2] = x + inkLeft;
    HEAP32[(changed >> 2) + 1] = y + inkTop;
    HEAP32[(changed >> 2) + 2] = x + inkRight;
    HEAP32[(changed >> 2) + 3] = y + inkBottom;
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
    ok.addEventListener('click', function () { dialog.close(); });
    dialog.setAttribute('aria-labelledby', heading.id);
    dialog.setAttribute('aria-describedby', message.id);
    dialog.append(heading, message, ok);
    // Closed, the dialog gives the focus back to where it was, as the desktop's box does.
    dialog.addEventListener('close', function () { dialog.remove(); });
    // As with the desktop's box, Enter presses OK wherever its focus is, and a click on the form
    // behind it leaves the focus in the box.
    dialog.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') {
        event.preventDefault();
        dialog.close();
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
    var ended = document.getElementById('ended');
    if (ended) {
      ended.hidden = false;
      var again = ended.querySelector('button');
      if (again) again.focus();
    }
    document.dispatchEvent(new Event('scatter-ended'));
  }
});
