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

  // The pointer position GLUT stored from the latest mouse event, in canvas pixels.
  quorvanePointerX__deps: ['$Browser'],
  quorvanePointerX: function() { return Browser.mouseX | 0; },
  quorvanePointerY__deps: ['$Browser'],
  quorvanePointerY: function() { return Browser.mouseY | 0; },

  // The emulation's own functions under the names the web layer calls them by.
  // The linker's --wrap leaves the __real_ names for the page to provide.
  __real_glBegin: 'glBegin',
  __real_glBegin__sig: 'vi',
  __real_glEnd: 'glEnd',
  __real_glEnd__sig: 'v',
  __real_glVertex3f: 'glVertex3f',
  __real_glVertex3f__sig: 'vfff',
  __real_glColor4f: 'glColor4f',
  __real_glColor4f__sig: 'vffff',
  __real_glEnable: 'glEnable',
  __real_glEnable__sig: 'vi',
  __real_glDisable: 'glDisable',
  __real_glDisable__sig: 'vi',
  __real_glIsEnabled: 'glIsEnabled',
  __real_glIsEnabled__sig: 'ii',
  __real_glutCreateWindow: 'glutCreateWindow',
  __real_glutCreateWindow__sig: 'ii',
  __real_glutMotionFunc: 'glutMotionFunc',
  __real_glutMotionFunc__sig: 'vi',
});
