// The page's side of the browser's platform layer (web_window.cpp, web_audio.cpp): the data
// folder on the browser's storage, the sound on Web Audio, and what the page's script and its
// tests read of the game (window.boltsquadDump and the rest, listed in web_window.h).

mergeInto(LibraryManager.library, {
  $BoltsquadPage: {
    game: 0,
    folder: '',
    dumps: [],
    status: {
      loaded: false, firstFrameMs: null, frames: 0, finished: false, problem: null,
      storage: 'loading', syncs: 0, syncing: false, failedSyncs: 0, sound: 'waiting',
    },
    // Tells the page's own script (index.html) what to show.
    show: function(what, text) {
      if (Module['boltsquadShow']) Module['boltsquadShow'](what, text);
    },
  },

  boltsquad_page_attach__deps: ['$BoltsquadPage', '$FS'],
  boltsquad_page_attach: function(game) {
    var page = BoltsquadPage;
    page.game = game;
    window['boltsquadStatus'] = page.status;
    window['boltsquadDumps'] = page.dumps;
    window['boltsquadDump'] = function() { return UTF8ToString(Module['_boltsquad_page_dump'](game)); };
    window['boltsquadFrameStats'] = function() {
      return UTF8ToString(Module['_boltsquad_page_frame_figures'](game));
    };
    window['boltsquadExportSave'] = function() {
      try { return FS.readFile(page.folder + '/MainModel.save'); } catch (e) { return null; }
    };
  },

  boltsquad_page_loaded__deps: ['$BoltsquadPage'],
  boltsquad_page_loaded: function() {
    BoltsquadPage.status.loaded = true;
  },

  boltsquad_page_drawn__deps: ['$BoltsquadPage'],
  boltsquad_page_drawn: function(frames) {
    var page = BoltsquadPage;
    page.status.frames = frames;
    if (page.status.firstFrameMs === null) {
      page.status.firstFrameMs = performance.now();
      page.show('playing', '');
    }
  },

  boltsquad_page_finished__deps: ['$BoltsquadPage'],
  boltsquad_page_finished: function() {
    BoltsquadPage.status.finished = true;
  },

  boltsquad_page_fail__deps: ['$BoltsquadPage'],
  boltsquad_page_fail: function(problem) {
    var text = UTF8ToString(problem);
    BoltsquadPage.status.problem = text;
    BoltsquadPage.show('problem', text);
  },

  boltsquad_page_script_dump__deps: ['$BoltsquadPage'],
  boltsquad_page_script_dump: function(line) {
    BoltsquadPage.dumps.push(UTF8ToString(line));
  },

  // Mounts the data folder on IndexedDB and loads what it holds, then tells the game. The save,
  // the preferences and the other files of the folder are written whole, through a temporary file
  // renamed over the old one: each rename into the folder is followed by a sync to the storage
  // (the renames of one frame by one sync). When the first load fails, nothing is ever written
  // back, so that a game started afresh cannot overwrite the progress the storage holds.
  boltsquad_storage_mount__deps: ['$BoltsquadPage', '$FS', '$IDBFS', 'malloc', 'free'],
  boltsquad_storage_mount: function(game, folderName) {
    var page = BoltsquadPage;
    var status = page.status;
    var folder = UTF8ToString(folderName);
    page.folder = folder;
    var describe = function(error) {
      if (!error) return '';
      return String(error.message || error.name || (error.errno !== undefined ? 'error ' + error.errno : error));
    };
    var tell = function(name, ok, error) {
      var said = describe(error);
      var size = lengthBytesUTF8(said) + 1;
      var text = _malloc(size);
      stringToUTF8(said, text, size);
      if (ok === null) Module[name](game, text);
      else Module[name](game, ok, text);
      _free(text);
    };
    var sync = function() {
      if (status.syncing) {
        page.syncAgain = true;
        return;
      }
      status.syncing = true;
      Promise.resolve().then(function() {
        FS.syncfs(false, function(error) {
          status.syncing = false;
          status.syncs++;
          if (error) {
            status.failedSyncs++;
            tell('_boltsquad_page_storage_failed', null, error);
          }
          if (page.syncAgain) {
            page.syncAgain = false;
            sync();
          }
        });
      });
    };
    var loaded = function(error) {
      status.storage = error ? 'unreadable' : 'ready';
      if (!error) {
        var rename = FS.rename;
        FS.rename = function(from, to) {
          rename.call(FS, from, to);
          if (to.indexOf(folder + '/') === 0) sync();
        };
      }
      tell('_boltsquad_page_storage_loaded', error ? 0 : 1, error);
    };
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      loaded(error);
      return;
    }
    try {
      FS.syncfs(true, loaded);
    } catch (error) {
      loaded(error);
    }
  },

  // Web Audio. A page may sound only after the player's first touch, click or key; the context
  // is made then, and the music chosen before starts with it.
  $BoltsquadAudio: {
    context: null,
    groups: [null, null],
    volumes: [1, 1],
    clips: {},
    voices: [],
    maxVoices: 24,
    musicName: null,
    music: null,
    buffer: function(clip) {
      if (!clip.buffer) {
        clip.buffer = BoltsquadAudio.context.createBuffer(1, clip.samples.length, clip.rate);
        clip.buffer.getChannelData(0).set(clip.samples);
      }
      return clip.buffer;
    },
    startMusic: function() {
      var audio = BoltsquadAudio;
      if (audio.music) {
        try { audio.music.stop(); } catch (e) {}
        audio.music = null;
      }
      var clip = audio.musicName && audio.clips[audio.musicName];
      if (!audio.context || !clip) return;
      var source = audio.context.createBufferSource();
      source.buffer = audio.buffer(clip);
      source.loop = true;
      var gain = audio.context.createGain();
      gain.gain.value = clip.volume;
      source.connect(gain);
      gain.connect(audio.groups[1]);
      source.start();
      audio.music = source;
    },
  },

  boltsquad_audio_open__deps: ['$BoltsquadAudio', '$BoltsquadPage'],
  boltsquad_audio_open: function(voices) {
    var audio = BoltsquadAudio;
    var status = BoltsquadPage.status;
    audio.maxVoices = voices;
    var kinds = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'];
    var start = function() {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        status.sound = 'unavailable';
        return;
      }
      if (!audio.context) {
        try {
          audio.context = new Context();
        } catch (e) {
          status.sound = 'unavailable';
          return;
        }
        for (var g = 0; g < 2; ++g) {
          var gain = audio.context.createGain();
          gain.gain.value = audio.volumes[g];
          gain.connect(audio.context.destination);
          audio.groups[g] = gain;
        }
        audio.startMusic();
      }
      if (audio.context.state !== 'running') audio.context.resume();
      var running = function() {
        if (audio.context.state !== 'running') return;
        status.sound = 'running';
        kinds.forEach(function(kind) { window.removeEventListener(kind, start, true); });
      };
      running();
      audio.context.onstatechange = running;
    };
    kinds.forEach(function(kind) { window.addEventListener(kind, start, true); });
  },

  boltsquad_audio_add_clip__deps: ['$BoltsquadAudio'],
  boltsquad_audio_add_clip: function(name, samples, count, rate, volume) {
    BoltsquadAudio.clips[UTF8ToString(name)] = {
      samples: HEAPF32.slice(samples >> 2, (samples >> 2) + count),
      rate: rate,
      volume: volume,
      buffer: null,
    };
  },

  boltsquad_audio_play_effect__deps: ['$BoltsquadAudio'],
  boltsquad_audio_play_effect: function(name) {
    var audio = BoltsquadAudio;
    var clip = audio.clips[UTF8ToString(name)];
    if (!clip || !audio.context || audio.context.state !== 'running') return;
    if (audio.voices.length >= audio.maxVoices) {
      var oldest = audio.voices.shift();
      try { oldest.stop(); } catch (e) {}
    }
    var source = audio.context.createBufferSource();
    source.buffer = audio.buffer(clip);
    var gain = audio.context.createGain();
    gain.gain.value = clip.volume;
    source.connect(gain);
    gain.connect(audio.groups[0]);
    source.onended = function() {
      var at = audio.voices.indexOf(source);
      if (at >= 0) audio.voices.splice(at, 1);
    };
    source.start();
    audio.voices.push(source);
  },

  boltsquad_audio_play_music__deps: ['$BoltsquadAudio'],
  boltsquad_audio_play_music: function(name) {
    BoltsquadAudio.musicName = UTF8ToString(name);
    BoltsquadAudio.startMusic();
  },

  boltsquad_audio_stop_music__deps: ['$BoltsquadAudio'],
  boltsquad_audio_stop_music: function() {
    BoltsquadAudio.musicName = null;
    BoltsquadAudio.startMusic();
  },

  boltsquad_audio_group_volume__deps: ['$BoltsquadAudio'],
  boltsquad_audio_group_volume: function(group, volume) {
    var audio = BoltsquadAudio;
    audio.volumes[group] = volume;
    if (audio.groups[group]) audio.groups[group].gain.value = volume;
  },
});
