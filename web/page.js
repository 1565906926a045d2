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
  quorvaneAdaptInput__deps: ['$GLUT', '$Browser'],
  quorvaneAdaptInput: function() {
    var canvas = Module['canvas'];
    var press = GLUT.onMouseButtonDown, release = GLUT.onMouseButtonUp;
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
    // The wheel over the canvas, added up into whole steps as a desktop's
    // wheel gives them, so a touchpad's many small turns make steps only as
    // they add up (GLUT's own handler made a step of every event). A notch
    // is 120 of the browser's wheelDelta, which Chromium gives a mouse's
    // notch on every system, believed where it runs the way deltaY does (a
    // page's own events have it the other way); else 3 lines or 100 pixels
    // of deltaY. Each step goes to the program's wheel callback
    // (platform.cpp), or to its mouse callback as a press and a release of
    // button 3 (away from the user) or 4, as freeglut gives them. The page
    // does not scroll under the canvas meanwhile.
    GLUT.onMouseWheel = function(event) {};
    var turned = 0;  // steps not yet whole, away from the user positive
    canvas.addEventListener('wheel', function(event) {
      event.preventDefault();
      Browser.calculateMouseEvent(event);
      if (event.wheelDelta && (event.wheelDelta > 0) === (event.deltaY < 0)) turned += event.wheelDelta / 120;
      else if (event.deltaMode === 1) turned -= event.deltaY / 3;
      else if (event.deltaMode === 2) turned -= event.deltaY;
      else turned -= event.deltaY / 100;
      while (turned >= 1 || turned <= -1) {
        var direction = turned > 0 ? 1 : -1;
        turned -= direction;
        if (_quorvaneHasWheelCallback()) {
          _quorvaneWheelStep(direction);
        } else if (GLUT.mouseFunc) {
          var button = direction > 0 ? 3 : 4;
          {{{ makeDynCall('viiii', 'GLUT.mouseFunc') }}}(button, 0, Browser.mouseX, Browser.mouseY);
          {{{ makeDynCall('viiii', 'GLUT.mouseFunc') }}}(button, 1, Browser.mouseX, Browser.mouseY);
        }
      }
    }, {passive: false});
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
