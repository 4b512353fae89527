// The browser test of the web platform, as a family uses it: Debian's chromium (headless, WebGL
// through SwiftShader) opens the page from a static server on 127.0.0.1, waits for the start
// screen, taps play with a real touch event, reaches the level map, opens level 1 with a touch,
// plays it to the end through the page's play-through hook, comes back to the map, then opens and
// plays level 2 the same way.
//
// It checks: the scene events, that the console shows no error, that the first touch started Web
// Audio and sound was played through it, the page's lifecycle (a hidden page is the background), a
// lost and restored WebGL context, the back key, that a reload takes the pack from the browser's
// cache and keeps the settings, the analytics hit sent with fetch, the host page's hook, and that
// the start screen (in a 1024 x 768 window, and in a wide one at a device pixel ratio of 2) and
// level 9's counter label match the headless runner's shots of the same frames within a small
// pixel difference. It reports the page's download size, its start-up time to the first frame,
// and the frame time of the game's own work on the map and the two levels beside the runner's
// figures (build/bench_screens).
//
//   node web_test.mjs --site build-web/site --runner build/pellowmarn-headless --out DIR
//                     [--bench build/bench_screens] [--chromium /usr/bin/chromium]
import {spawnSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(
    process.argv.slice(2).reduce((pairs, a, i, all) => {
      if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
      return pairs;
    }, []));
const site = path.resolve(args.site || 'build-web/site');
const runner = path.resolve(args.runner || 'build/pellowmarn-headless');
const out = path.resolve(args.out || 'out/web-test');
const chromium = args.chromium || '/usr/bin/chromium';
fs.mkdirSync(out, {recursive: true});

// The frame whose picture is compared: the start screen once its intro is over (9 s).
const kShotFrame = 540;
// Pixel difference allowed between the page's WebGL frame and the runner's (Mesa) frame: the mean
// over all channels, and the share of pixels whose largest channel difference exceeds 48.
const kMeanTolerance = 2.0;
const kFarPixelTolerance = 0.01;

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

// --- a static server that answers conditional requests, as any static host does ---

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
               '.wasm': 'application/wasm', '.data': 'application/octet-stream'};
const served = [];  // {path, status, bytes}
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  if (url.pathname === '/collect') {  // the analytics hit, when the page is pointed here
    served.push({path: url.pathname, status: 200, bytes: 0, query: url.searchParams});
    res.writeHead(200, {'Content-Type': 'text/plain'}).end('ok');
    return;
  }
  const file = path.join(site, url.pathname === '/' ? 'index.html' : url.pathname);
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    served.push({path: url.pathname, status: 404, bytes: 0});
    res.writeHead(404).end();
    return;
  }
  const body = fs.readFileSync(file);
  const etag = '"' + crypto.createHash('sha1').update(body).digest('hex') + '"';
  if (req.headers['if-none-match'] === etag) {
    served.push({path: url.pathname, status: 304, bytes: 0});
    res.writeHead(304, {ETag: etag}).end();
    return;
  }
  served.push({path: url.pathname, status: 200, bytes: body.length});
  // Cross-origin isolation is not needed by the page; here it gives performance.now() its fine
  // resolution (5 µs instead of 100 µs) for the frame figures.
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                      'Content-Length': body.length, 'ETag': etag, 'Cache-Control': 'no-cache',
                      'Cross-Origin-Opener-Policy': 'same-origin',
                      'Cross-Origin-Embedder-Policy': 'require-corp'});
  res.end(body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = 'http://127.0.0.1:' + server.address().port;

// --- the browser ---

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pellowmarn-chromium-'));
const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--autoplay-policy=user-gesture-required', '--user-data-dir=' + profile];
// Chromium's sandbox cannot start as root (CI containers); anywhere else it stays on.
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags});
const page = await browser.newPage();
await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true});
const consoleErrors = [];
page.on('console', (m) => {
  if (m.type() === 'error') consoleErrors.push(m.text());
});
page.on('pageerror', (e) => consoleErrors.push('page error: ' + e.message));
const cdp = await page.createCDPSession();

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const hooks = (fn, ...a) => page.evaluate(fn, ...a);
const scenes = async () =>
  (await hooks(() => window.pellowmarn.events())).filter((e) => e.ev === 'scene').map((e) => e.name);
async function waitFor(what, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await predicate()) {
      check(true, what);
      return true;
    }
    await sleep(100);
  }
  check(false, what + ' within ' + seconds + ' s');
  return false;
}
// A finger on the screen at a design point (1024 x 768, origin bottom-left).
async function touch(x, y) {
  const point = {x, y: 768 - y, id: 1, radiusX: 4, radiusY: 4, force: 1};
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await sleep(80);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};

// The runner's shot after `script` (with `shot FILE` added), beside the page's picture; both are
// decoded by the browser in a page of their own. Reports and checks the difference. The runner
// draws from the PNGs, as the page does (WebGL 1 takes no ETC1).
async function compareWithRunner(pagePng, name, script, runnerArgs = []) {
  const runnerShot = path.join(out, name + '-runner.png');
  fs.writeFileSync(path.join(out, name + '-web.png'), pagePng);
  const run = spawnSync(runner, ['--render', '--no-etc1', '--seed', '1', '--lang', 'en',
                                 '--no-analytics', '--events', path.join(out, name + '-runner.jsonl'), ...runnerArgs],
                        {input: script + 'shot ' + runnerShot + '\n'});
  check(run.status === 0, 'the runner wrote its shot of ' + name);
  const compare = await browser.newPage();
  const difference = await compare.evaluate(async (a, b) => {
    const load = (src) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = 'data:image/png;base64,' + src;
    });
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      return ctx.getImageData(0, 0, img.width, img.height).data;
    };
    const [ia, ib] = [await load(a), await load(b)];
    if (ia.width !== ib.width || ia.height !== ib.height)
      return {sizes: [ia.width, ia.height, ib.width, ib.height]};
    const pa = pixels(ia), pb = pixels(ib);
    let sum = 0, far = 0, max = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) far++;
      max = Math.max(max, worst);
    }
    const n = pa.length / 4;
    return {mean: sum / (n * 3), far: far / n, max};
  }, pagePng.toString('base64'),
     fs.existsSync(runnerShot) ? fs.readFileSync(runnerShot).toString('base64') : '');
  await compare.close();
  console.log('     ' + name + ', page vs runner: mean difference ' +
              (difference.mean ?? NaN).toFixed(3) + ' of 255, ' +
              ((difference.far ?? NaN) * 100).toFixed(3) +
              '% of pixels differ by more than 48, largest ' + difference.max);
  check(difference.mean <= kMeanTolerance && difference.far <= kFarPixelTolerance,
        name + ' matches the runner\'s shot (mean <= ' + kMeanTolerance + ', far pixels <= ' +
            kFarPixelTolerance * 100 + '%)');
  return difference;
}

// --- the start screen at a fixed frame, beside the runner's shot ---

const query = '/?seed=1&lang=en&events=1&analytics=off&hold=' + kShotFrame;
await page.goto(origin + query, {waitUntil: 'load'});
await waitFor('the first frame', () => hooks(() => window.pellowmarn.firstFrameMs !== null), 60);
const startupMs = await hooks(() => window.pellowmarn.firstFrameMs);
const log = (await hooks(() => window.pellowmarn.events())).filter((e) => e.ev === 'log');
check(log.some((e) => /^web: canvas 1024x768, GL .*WebGL/.test(e.text)),
      'the renderer runs on a WebGL context of the window\'s size');
await waitFor('the loop held at frame ' + kShotFrame,
              () => hooks(() => window.pellowmarn.frames()).then((f) => f === kShotFrame), 60);
await hooks(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const pageShot = await page.screenshot({clip: {x: 0, y: 0, width: 1024, height: 768}});
check((await hooks(() => window.pellowmarn.screen())) === 'StartScreen', 'the start screen is up at 9 s');

const startDifference = await compareWithRunner(pageShot, 'start-screen',
                                                'at ' + kShotFrame / 60 + '\n');

// --- play: the start screen's button with a real touch, the map, level 1 ---

await hooks(() => window.pellowmarn.release());
const frameTimes = {};
const collect = async () => {
  for (const f of await hooks(() => window.pellowmarn.frameTimes()))
    (frameTimes[f.screen] = frameTimes[f.screen] || []).push(f.ms);
};
// The play button ignores taps while it nudges (1 s in every 3 to 4 s): tap until the map comes.
for (let i = 0; i < 20 && !(await scenes()).includes('LevelScreen'); ++i) {
  await touch(512, 170);
  await sleep(500);
}
check((await scenes()).includes('LevelScreen'), 'a touch on the play button opens the level map');
check((await hooks(() => window.pellowmarn.audio())).context === 'running',
      'the first touch resumed the Web Audio context');
// The map opens with a 5 s pan; its buttons answer after it.
await collect();
await sleep(6000);
for (let i = 0; i < 10 && !(await scenes()).includes('Phase1_Wakeup'); ++i) {
  await touch(650, 454);
  await sleep(1000);
}
check((await scenes()).includes('Phase1_Wakeup'), 'a touch on level 1\'s button opens level 1');

async function playLevel(name, seconds) {
  await waitFor(name + ' running', () => hooks(() => window.pellowmarn.screen()).then((s) => s === name), 10);
  const started = await hooks(() => window.pellowmarn.autoplay());
  check(started === name, 'the page hook starts the play-through of ' + name);
  const before = (await scenes()).length;
  await waitFor(name + ' played to its end and the map back',
                async () => {
                  await collect();
                  const s = await scenes();
                  return s.length > before && s[s.length - 1] === 'LevelScreen';
                },
                seconds);
}
await playLevel('Phase1_Wakeup', 240);
const audio = await hooks(() => window.pellowmarn.audio());
check(audio.sourcesStarted > 0, 'sound was started through Web Audio (' + audio.sourcesStarted +
                                    ' sources)');

// Level 2: the map's Next button pages on, then level 2's button, both touched.
await sleep(3000);
for (let i = 0; i < 5 && (await hooks(() => window.pellowmarn.screen())) === 'LevelScreen'; ++i) {
  await touch(922, 400);
  await sleep(2000);
  await touch(470, 476);
  await sleep(1500);
}
check((await scenes()).includes('Phase2_Egg'), 'touches on Next and level 2\'s button open level 2');
await playLevel('Phase2_Egg', 240);
await collect();

// --- the page's lifecycle, a lost WebGL context and the back key, on the map ---

await sleep(2000);
const setHidden = (hidden) => hooks((h) => {
  for (const [name, value] of [['hidden', h], ['visibilityState', h ? 'hidden' : 'visible']])
    Object.defineProperty(document, name, {configurable: true, get: () => value});
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
const eventsBefore = (await hooks(() => window.pellowmarn.events())).length;
await setHidden(true);
await sleep(500);
await setHidden(false);
await sleep(500);
const lifecycle = (await hooks((n) => window.pellowmarn.events(n), eventsBefore))
                      .filter((e) => e.ev === 'music' || e.ev === 'sound')
                      .map((e) => e.ev + ' ' + e.op);
check(JSON.stringify(lifecycle) ===
          JSON.stringify(['music pause', 'sound pauseAll', 'music resume', 'sound resumeAll']),
      'a hidden page is the background and a shown one the foreground: ' + lifecycle.join(', '));

const lose = () => hooks(() => {
  window.pmLoseContext = document.getElementById('canvas').getContext('webgl')
                             .getExtension('WEBGL_lose_context');
  window.pmLoseContext.loseContext();
});
await lose();
await sleep(300);
await hooks(() => window.pmLoseContext.restoreContext());
await sleep(1000);
const framesAfterLoss = await hooks(() => window.pellowmarn.frames());
await sleep(500);
const restoredLog = (await hooks(() => window.pellowmarn.events())).filter((e) => e.ev === 'log');
check(restoredLog.some((e) => /the WebGL context was lost/.test(e.text)) &&
          restoredLog.some((e) => /renderer init 1024x768: the WebGL context was restored/.test(e.text)),
      'a lost WebGL context goes through the renderer-init entry again when it comes back');
const mapAfterLoss = await page.screenshot({clip: {x: 0, y: 0, width: 1024, height: 768}});
fs.writeFileSync(path.join(out, 'map-after-context-loss.png'), mapAfterLoss);
check((await hooks(() => window.pellowmarn.frames())) > framesAfterLoss &&
          (await hooks(() => window.pellowmarn.frameTimes())).length > 0,
      'the game goes on drawing after the context came back');

await page.keyboard.press('Escape');
await waitFor('the back key on the map going to the start screen',
              () => scenes().then((s) => s[s.length - 1] === 'StartScreen'), 10);

const events = await hooks(() => window.pellowmarn.events());
fs.writeFileSync(path.join(out, 'events.jsonl'), events.map((e) => JSON.stringify(e)).join('\n') + '\n');
const sceneNames = events.filter((e) => e.ev === 'scene').map((e) => e.name);
const expected = ['SplashScreen', 'StartScreen', 'LevelScreen', 'Phase1_Wakeup', 'LevelScreen',
                  'Phase2_Egg', 'LevelScreen', 'StartScreen'];
check(JSON.stringify(sceneNames) === JSON.stringify(expected),
      'the scenes: ' + sceneNames.join(' > '));
check(events.some((e) => e.ev === 'music' && e.op === 'play' && e.file === 'PM_MAIN SCREEN.mp3'),
      'the start screen\'s music was asked for');
check(!events.some((e) => e.ev === 'error'), 'no error event');
const badLogs = events.filter((e) => e.ev === 'log' &&
                                     /could not|cannot|not a PNG|textureImageData|not XML/.test(e.text));
check(badLogs.length === 0, 'every image, font, sound and particle file of the run loaded' +
                                (badLogs.length ? ': ' + badLogs[0].text : ''));
check(!events.some((e) => e.ev === 'http'), 'analytics=off sends no analytics hit');
const stored = events.filter((e) => e.ev === 'store').map((e) => e.key);

// --- a reload: the pack comes from the browser's cache, the settings from localStorage ---

served.length = 0;
await page.reload({waitUntil: 'load'});
await waitFor('the first frame after the reload',
              () => hooks(() => window.pellowmarn.firstFrameMs !== null), 60);
const reloadStartupMs = await hooks(() => window.pellowmarn.firstFrameMs);
const packRequests = served.filter((s) => s.path === '/pack.data');
check(packRequests.length <= 1 && packRequests.every((s) => s.status === 304),
      'the reload takes the pack from the browser\'s cache (' +
          packRequests.map((s) => s.status).join(', ') + ')');
const saved = await hooks(() => localStorage.getItem('pellowmarn.UserDefaults') || '');
check(stored.length > 0 && stored.every((key) => saved.includes('"key":"' + key + '"')),
      'the settings written in the session are in localStorage after the reload');

// --- a level's counter label, drawn by the browser with the game's font ---

await hooks(() => localStorage.clear());
await page.goto(origin + '/?seed=1&lang=en&events=1&analytics=off&hold=60', {waitUntil: 'load'});
await waitFor('the loop held at frame 60',
              () => hooks(() => window.pellowmarn.frames()).then((f) => f === 60), 60);
check(await hooks(() => window.pellowmarn.goto('Phase9_Wood')), 'the page hook opens Phase9_Wood');
await hooks(() => window.pellowmarn.holdAt(181));
await waitFor('the loop held at frame 181',
              () => hooks(() => window.pellowmarn.frames()).then((f) => f === 181), 60);
await hooks(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const labelDifference = await compareWithRunner(
    await page.screenshot({clip: {x: 0, y: 0, width: 1024, height: 768}}), 'level-9-counter',
    'at 1\ngoto Phase9_Wood\nwait 2\n');

// --- the analytics hit, sent with fetch to the host the page is given ---

// ... with a host page's hook that takes the game's host calls.
await page.evaluateOnNewDocument(() => {
  window.pellowmarnHost = {calls: [], call(method, arg) { this.calls.push(method + ' ' + arg); }};
});
served.length = 0;
await page.goto(origin + '/?seed=1&lang=en&events=1&analytics_host=' + origin.slice(7),
                {waitUntil: 'load'});
await waitFor('the start screen\'s analytics hit at the given host',
              async () => served.some((s) => s.path === '/collect' &&
                                              s.query.get('cd') === 'StartScreen'), 30);
await waitFor('the hit\'s answer reaching the game',
              async () => (await hooks(() => window.pellowmarn.events()))
                              .some((e) => e.ev === 'log' && /HTTP Status Code: 200/.test(e.text)),
              10);
const hostCalls = await hooks(() => window.pellowmarnHost.calls);
check(hostCalls.includes('mainScreenTrue ') && hostCalls.includes('showMore ') &&
          hostCalls.some((c) => /^call_multilang \d+$/.test(c)),
      'window.pellowmarnHost receives the host calls: ' + hostCalls.join(', '));

// --- a wide window on a high-density screen: exact fit onto a 1920 x 1200 drawing buffer ---

await page.setViewport({width: 960, height: 600, deviceScaleFactor: 2, hasTouch: true});
await hooks(() => localStorage.clear());
await page.goto(origin + '/?seed=1&lang=en&events=1&analytics=off&hold=' + kShotFrame,
                {waitUntil: 'load'});
await waitFor('the loop held at frame ' + kShotFrame + ' in the wide window',
              () => hooks(() => window.pellowmarn.frames()).then((f) => f === kShotFrame), 60);
await hooks(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
check((await hooks(() => window.pellowmarn.events()))
          .some((e) => e.ev === 'log' && /^web: canvas 1920x1200,/.test(e.text)),
      'the drawing buffer is the window\'s size times the device pixel ratio');
const wideDifference = await compareWithRunner(
    await page.screenshot({clip: {x: 0, y: 0, width: 960, height: 600}}),
    'start-screen-960x600-ratio-2', 'at ' + kShotFrame / 60 + '\n', ['--size', '1920x1200']);

check(consoleErrors.length === 0,
      'the console shows no error' + (consoleErrors.length ? ': ' + consoleErrors[0] : ''));

await browser.close();
server.close();
fs.rmSync(profile, {recursive: true, force: true});

// --- the figures ---

const size = (name) => fs.statSync(path.join(site, name)).size;
const mib = (b) => (b / 1048576).toFixed(2) + ' MiB';
const files = ['pellowmarn.wasm', 'pellowmarn.js', 'pack.data', 'pack.js', 'index.html'];
const total = files.reduce((s, f) => s + size(f), 0);
console.log('\nDownload: ' + files.map((f) => f + ' ' + mib(size(f))).join(', ') + '; total ' +
            mib(total));
console.log('Start-up to the first frame in headless Chromium, from the start of navigation: ' +
            startupMs.toFixed(0) + ' ms (first visit), ' + reloadStartupMs.toFixed(0) +
            ' ms (reload, pack from the cache)');

let runnerFigures = {};
if (args.bench && fs.existsSync(args.bench)) {
  const bench = spawnSync(args.bench, ['--benchmark_filter=LevelScreen|Phase1_Wakeup|Phase2_Egg',
                                       '--benchmark_format=json'], {maxBuffer: 1 << 26});
  try {
    for (const b of JSON.parse(bench.stdout.toString()).benchmarks) {
      const name = b.name.split('/')[1];
      runnerFigures[name] = b;
    }
  } catch (e) {
    console.log('(the runner\'s figures could not be read: ' + e + ')');
  }
}
const us = (ms) => (ms * 1000).toFixed(0);
console.log('\nThe game\'s own work per drawn frame (update + render submission), µs:');
console.log('screen          page median  page mean  page worst  frames   runner median / p99 (busiest 4 s)');
for (const name of ['LevelScreen', 'Phase1_Wakeup', 'Phase2_Egg']) {
  const t = frameTimes[name] || [];
  const r = runnerFigures[name];
  const runnerText = r ? (r.total_med_us ?? NaN).toFixed(0) + ' / ' + (r.total_p99_us ?? NaN).toFixed(0)
                       : '(no bench_screens)';
  const mean = t.reduce((a, b) => a + b, 0) / t.length;
  console.log(name.padEnd(16) + us(median(t)).padStart(11) + us(mean).padStart(11) +
              us(Math.max(...t)).padStart(12) +
              String(t.length).padStart(8) + '   ' + runnerText);
}
fs.writeFileSync(path.join(out, 'figures.json'),
                 JSON.stringify({downloadBytes: total, startupMs, reloadStartupMs, frameTimes, startDifference, labelDifference, wideDifference}, null, 1));

if (failures.length) {
  console.log('\n' + failures.length + ' check(s) failed');
  process.exit(1);
}
console.log('\nweb test passed');
