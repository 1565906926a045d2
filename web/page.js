// The page side of the web layer (linked with --js-library): what the C++ side
// needs from the page and from the browser's GLUT.
mergeInto(LibraryManager.library, {
  // Shows a window title as the page's title and heading.
  quorvaneShowTitle: function(title) {
    var text = UTF8ToString(title);
    document.title = text;
    var heading = document.getElementById('title');
    if (heading) heading.textContent = text;
  },

  // Shows or hides the line on how to orbit the camera.
  quorvaneShowOrbitHint: function(shown) {
    var hint = document.getElementById('orbit-hint');
    if (hint) hint.hidden = !shown;
  },

  // Why the scene stopped, on the page's status line and in the console (as
  // an error when it failed).
  quorvaneShowStop: function(text, failed) {
    var message = UTF8ToString(text);
    // The viewer ends a scene that threw with exit(1) after saying what it threw.
    if (failed && Module.quorvaneThrown) message = Module.quorvaneThrown + '. The page has stopped.';
    var status = document.getElementById('status');
    if (status) status.textContent = message;
    (failed ? console.error : console.log)(message);
  },

  // A friendly check's report (checks_on.cpp), in the console.
  quorvaneWarn: function(text) { console.warn(UTF8ToString(text)); },

  // The pointer position GLUT stored from the latest mouse event, in canvas pixels.
  quorvanePointerX__deps: ['$Browser'],
  quorvanePointerX: function() { return Browser.mouseX | 0; },
  quorvanePointerY__deps: ['$Browser'],
  quorvanePointerY: function() { return Browser.mouseY | 0; },

  // Input as a desktop window takes it; GLUT's own handlers do the rest.
  //   - A press outside the canvas never reaches the viewer (GLUT listens on
  //     the whole window); a release reaches it only for a press it saw, so a
  //     drag that starts on the canvas and leaves it goes on, and ends, as a
  //     drag that leaves a window.
  //   - The canvas takes the keyboard focus when pressed, and has it when the
  //     page opens, as a new window does. Keys reach the viewer only while it
  //     has the focus; then the keys that would scroll the page do not.
  //   - Keys held when the focus leaves count as released: the program gets
  //     their key-up callbacks.
  quorvaneAdaptInput__deps: ['$GLUT'],
  quorvaneAdaptInput: function() {
    var canvas = Module['canvas'];
    var press = GLUT.onMouseButtonDown, release = GLUT.onMouseButtonUp, wheel = GLUT.onMouseWheel;
    var keyDown = GLUT.onKeydown, keyUp = GLUT.onKeyup;
    var held = {};  // keyCode -> what its keydown said
    // Space, Page Up/Down, End, Home and the arrows.
    var scrollKeys = {32: 1, 33: 1, 34: 1, 35: 1, 36: 1, 37: 1, 38: 1, 39: 1, 40: 1};
    GLUT.onMouseButtonDown = function(event) {
      if (event.target !== canvas) return;
      // GLUT prevents the press's default, which would have focused it; the page stays where it is.
      canvas.focus({preventScroll: true});
      press(event);
    };
    GLUT.onMouseButtonUp = function(event) {
      if (GLUT.buttons & (1 << event.button)) release(event);
    };
    GLUT.onMouseWheel = function(event) {
      if (event.target === canvas) wheel(event);
    };
    GLUT.onKeydown = function(event) {
      if (document.activeElement !== canvas) return;
      if (event.keyCode in scrollKeys) event.preventDefault();
      held[event.keyCode] = {keyCode: event.keyCode, key: event.key, shiftKey: event.shiftKey,
                             ctrlKey: event.ctrlKey, altKey: event.altKey, metaKey: event.metaKey};
      keyDown(event);
    };
    GLUT.onKeyup = function(event) {
      if (!(event.keyCode in held)) return;
      delete held[event.keyCode];
      keyUp(event);
    };
    canvas.addEventListener('blur', function() {
      for (var code in held) {
        var event = held[code];
        delete held[code];
        event.preventDefault = function() {};
        keyUp(event);
      }
    });
    canvas.focus({preventScroll: true});
  },

});
