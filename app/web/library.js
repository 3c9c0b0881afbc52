// JavaScript the game's code links against. SDL's audio calls Emscripten's autoResumeAudioContext
// and dynCall from its inline JavaScript, which cannot name what it needs; this entry point,
// called at start, brings them in.
mergeInto(LibraryManager.library, {
  tovi_web_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tovi_web_link_sdl_helpers: function () {},
});
