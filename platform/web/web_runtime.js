// The browser's side of the web platform, put in front of the emscripten runtime (--pre-js): the
// text drawing, the XML parser, the sound, the settings, HTTP and the host hook that the C++ side
// (platform/web/*.cpp) reaches through small EM_JS calls. Everything runs on the page's one thread.
Module.pm = (function () {
  'use strict';

  function logLine(text) {
    if (Module.pmLog) Module.pmLog(text);
  }

  // --- fonts: every font file of the pack becomes a FontFace before the game starts ---

  const fontFamilies = new Map();  // file path -> CSS family name
  const fontsReported = new Set();

  function findFontFiles(dir, out) {
    let names = [];
    try {
      names = FS.readdir(dir);
    } catch (e) {
      return out;
    }
    for (const name of names) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const stat = FS.stat(path);
      if (FS.isDir(stat.mode)) findFontFiles(path, out);
      else if (/\.(ttf|otf)$/i.test(name)) out.push(path);
    }
    return out;
  }

  async function loadFonts(root) {
    const files = findFontFiles(root, []);
    await Promise.all(files.map(async (path, i) => {
      const family = 'pellowmarn-font-' + i;
      try {
        const face = new FontFace(family, FS.readFile(path));
        await face.load();
        document.fonts.add(face);
        fontFamilies.set(path, family);
      } catch (e) {
        logLine('web: font ' + path + ' could not be loaded: ' + e);
      }
    }));
    return files.length;
  }

  let textCanvas = null;

  // Draws `text` as white coverage into a new malloc'd premultiplied RGBA8 buffer; writes width and
  // height to out[0], out[1]. 0 when nothing is drawn.
  function drawText(text, path, px, align, out) {
    const family = fontFamilies.get(path);
    if (!family) {
      if (!fontsReported.has(path)) {
        fontsReported.add(path);
        logLine('font could not be opened: ' + path + ' (not a font of the pack)');
      }
      return 0;
    }
    if (!textCanvas) textCanvas = document.createElement('canvas');
    let ctx = textCanvas.getContext('2d', {willReadFrequently: true});
    const font = px + 'px "' + family + '"';
    ctx.font = font;
    const lines = text.replace(/\r/g, '').split('\n');
    const metrics = lines.map((line) => ctx.measureText(line));
    const probe = ctx.measureText('Hg');
    const ascent = Math.ceil(probe.fontBoundingBoxAscent);
    const descent = Math.ceil(probe.fontBoundingBoxDescent);
    const lineHeight = ascent + descent;
    const extents = metrics.map((m) => {
      const minX = Math.min(0, Math.floor(-m.actualBoundingBoxLeft));
      const maxX = Math.max(Math.ceil(m.width), Math.ceil(m.actualBoundingBoxRight));
      return {minX, maxX};
    });
    let width = 0;
    for (const e of extents) width = Math.max(width, e.maxX - e.minX);
    let height = ascent + descent + (lines.length - 1) * lineHeight;
    if (width <= 0 || height <= 0) return 0;
    width = Math.min(width, 8192);
    height = Math.min(height, 8192);
    textCanvas.width = width;
    textCanvas.height = height;
    ctx = textCanvas.getContext('2d', {willReadFrequently: true});
    ctx.clearRect(0, 0, width, height);
    ctx.font = font;
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    const share = align === 0 ? 0 : align === 2 ? 1 : 0.5;
    lines.forEach((line, i) => {
      const e = extents[i];
      const x = Math.floor((width - (e.maxX - e.minX)) * share) - e.minX;
      ctx.fillText(line, x, ascent + i * lineHeight);
    });
    const pixels = ctx.getImageData(0, 0, width, height).data;
    const size = width * height * 4;
    const ptr = _malloc(size);
    const dst = HEAPU8.subarray(ptr, ptr + size);
    for (let i = 0; i < size; i += 4) {
      const a = pixels[i + 3];
      dst[i] = a;
      dst[i + 1] = a;
      dst[i + 2] = a;
      dst[i + 3] = a;
    }
    HEAP32[out >> 2] = width;
    HEAP32[(out >> 2) + 1] = height;
    return ptr;
  }

  // --- XML: the document element and its first `levels` levels, as JSON text ---

  function elementJson(el, levels) {
    let text = '';
    for (let n = el.firstChild; n; n = n.nextSibling) {
      // Character data; blank runs between elements do not count.
      if (n.nodeType === 4 || (n.nodeType === 3 && /\S/.test(n.data))) {
        text = n.data;
        break;
      }
    }
    const children = [];
    if (levels > 1)
      for (let c = el.firstElementChild; c; c = c.nextElementSibling)
        children.push(elementJson(c, levels - 1));
    return {name: el.nodeName, text, children};
  }

  function parseXml(bytes, levels) {
    const text = new TextDecoder('utf-8').decode(bytes);
    const doc = new DOMParser().parseFromString(text, 'application/xml');
    const error = doc.getElementsByTagName('parsererror');
    if (error.length || !doc.documentElement) {
      const why = error.length ? error[0].textContent.replace(/\s+/g, ' ').trim() : 'no element';
      return JSON.stringify({error: why.slice(0, 200)});
    }
    return JSON.stringify({root: elementJson(doc.documentElement, levels)});
  }

  // --- sound: Web Audio, one music track and any number of effects ---

  const audio = {
    context: null,
    buffers: new Map(),  // file path -> Promise of an AudioBuffer (null when it cannot be decoded)
    effects: new Map(),  // id -> {path, loop, source, startedAt, offset, paused, stopped}
    music: null,         // {path, loop, source, gain, startedAt, offset, paused}
    musicVolume: 1,
    sourcesStarted: 0,
    effectsPaused: false,
  };

  function context() {
    if (!audio.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      audio.context = new Context();
    }
    return audio.context;
  }

  // Browsers hold sound back until a gesture: the first touch, click or key resumes it.
  function resumeOnGesture() {
    const resume = () => {
      const ctx = context();
      if (ctx && ctx.state === 'suspended') ctx.resume();
    };
    for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown', 'pointerdown'])
      window.addEventListener(type, resume, {capture: true, passive: true});
  }

  function buffer(path) {
    let p = audio.buffers.get(path);
    if (p) return p;
    const ctx = context();
    let bytes = null;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      logLine('audio: cannot read ' + path);
    }
    p = !ctx || !bytes ? Promise.resolve(null)
                       : ctx.decodeAudioData(bytes.slice().buffer).catch((e) => {
                           logLine('audio: cannot decode ' + path + ': ' + e);
                           return null;
                         });
    audio.buffers.set(path, p);
    return p;
  }

  function start(track, gainNode, onEnd) {
    return buffer(track.path).then((b) => {
      if (!b || track.stopped || track.paused) return;
      const ctx = context();
      const source = ctx.createBufferSource();
      source.buffer = b;
      source.loop = track.loop;
      source.connect(gainNode || ctx.destination);
      const offset = b.duration > 0 ? track.offset % b.duration : 0;
      source.onended = () => {
        if (track.source === source && !track.loop) onEnd();
      };
      source.start(0, offset);
      track.source = source;
      track.startedAt = ctx.currentTime - offset;
      track.duration = b.duration;
      audio.sourcesStarted++;
    });
  }

  function halt(track) {
    if (!track.source) return;
    const ctx = context();
    track.offset = ctx.currentTime - track.startedAt;
    const source = track.source;
    track.source = null;
    try {
      source.stop();
    } catch (e) {
    }
  }

  function playEffect(id, path, loop) {
    const track = {path, loop, source: null, startedAt: 0, offset: 0,
                   paused: audio.effectsPaused, stopped: false};
    audio.effects.set(id, track);
    start(track, null, () => audio.effects.delete(id));
  }

  function stopEffect(id) {
    const track = audio.effects.get(id);
    if (!track) return;
    track.stopped = true;
    halt(track);
    audio.effects.delete(id);
  }

  function stopAllEffects() {
    for (const id of [...audio.effects.keys()]) stopEffect(id);
  }

  function pauseAllEffects() {
    audio.effectsPaused = true;
    for (const track of audio.effects.values()) {
      track.paused = true;
      halt(track);
    }
  }

  function resumeAllEffects() {
    audio.effectsPaused = false;
    audio.effects.forEach((track, id) => {
      if (!track.paused) return;
      track.paused = false;
      start(track, null, () => audio.effects.delete(id));
    });
  }

  function playMusic(path, loop) {
    stopMusic();
    const ctx = context();
    if (!ctx) return;
    const gain = ctx.createGain();
    gain.gain.value = audio.musicVolume;
    gain.connect(ctx.destination);
    audio.music = {path, loop, source: null, gain, startedAt: 0, offset: 0, paused: false,
                   stopped: false};
    const track = audio.music;
    start(track, gain, () => {
      if (audio.music === track) audio.music = null;
    });
  }

  function stopMusic() {
    if (!audio.music) return;
    audio.music.stopped = true;
    halt(audio.music);
    audio.music.gain.disconnect();
    audio.music = null;
  }

  function pauseMusic() {
    if (!audio.music || audio.music.paused) return;
    audio.music.paused = true;
    halt(audio.music);
  }

  function resumeMusic() {
    const track = audio.music;
    if (!track || !track.paused) return;
    track.paused = false;
    start(track, track.gain, () => {
      if (audio.music === track) audio.music = null;
    });
  }

  function setMusicVolume(v) {
    audio.musicVolume = v;
    if (audio.music) audio.music.gain.gain.value = v;
  }

  function audioState() {
    return {
      context: audio.context ? audio.context.state : 'none',
      sourcesStarted: audio.sourcesStarted,
      effectsPlaying: [...audio.effects.values()].filter((t) => t.source).length,
      music: audio.music ? audio.music.path : null,
    };
  }

  // --- settings: one localStorage item holding the store's text ---

  function storageRead(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      logLine('web: localStorage cannot be read: ' + e);
      return null;
    }
  }

  // One setItem replaces the whole text at once, so a tab closed at any moment leaves either the
  // old or the new settings.
  function storageWrite(key, text) {
    try {
      window.localStorage.setItem(key, text);
      return '';
    } catch (e) {
      return String(e);
    }
  }

  // --- HTTP: fetch, completed through the exported pm_http_done ---

  function httpSend(token, method, url, body, headers) {
    const init = {method, keepalive: true, headers: {}};
    for (const line of headers) {
      const colon = line.indexOf(':');
      if (colon > 0) init.headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    }
    if (method === 'POST') init.body = body;
    fetch(url, init)
        .then((response) => response.text().then((text) => Module.ccall(
                  'pm_http_done', null, ['number', 'number', 'string', 'string'],
                  [token, response.status, text, ''])))
        .catch((e) => Module.ccall('pm_http_done', null, ['number', 'number', 'string', 'string'],
                                   [token, 0, '', String(e)]));
  }

  // --- the host page ---

  function hostCall(method, arg) {
    const host = window.pellowmarnHost;
    if (!host) return;
    try {
      if (typeof host === 'function') host(method, arg);
      else if (typeof host.call === 'function') host.call(method, arg);
      else if (typeof host[method] === 'function') host[method](arg);
    } catch (e) {
      logLine('web: window.pellowmarnHost threw on ' + method + ': ' + e);
    }
  }

  function messageBox(title, text) {
    const host = window.pellowmarnHost;
    if (host && typeof host.messageBox === 'function') {
      try {
        host.messageBox(title, text);
      } catch (e) {
        logLine('web: window.pellowmarnHost threw on messageBox: ' + e);
      }
      return;
    }
    const box = document.createElement('div');
    box.className = 'pm-message';
    const heading = document.createElement('strong');
    heading.textContent = title;
    const body = document.createElement('p');
    body.textContent = text;
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.onclick = () => box.remove();
    box.append(heading, body, ok);
    document.body.append(box);
  }

  resumeOnGesture();

  return {
    loadFonts, drawText, parseXml,
    playEffect, stopEffect, stopAllEffects, pauseAllEffects, resumeAllEffects,
    playMusic, stopMusic, pauseMusic, resumeMusic, setMusicVolume, audioState,
    storageRead, storageWrite, httpSend, hostCall, messageBox,
  };
})();
