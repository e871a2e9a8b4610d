// The browser tests (tools/web.sh --test): the built site served on 127.0.0.1, headless chromium as
// a phone in landscape (844 x 390, 3 device pixels per CSS pixel, touch), the game played through
// real touch events. Screenshots go to build-web/screenshots for a person to look at.
//   node --experimental-websocket browser_tests.mjs SITE_FOLDER
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, sleep } from './cdp.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));
const shots = resolve(site, '../screenshots');
mkdirSync(shots, { recursive: true });

const { server, url } = await serve({ '/': site, '/web-scenarios/': join(here, '../../tests/web') });
const browser = await Browser.launch();
await browser.emulatePhone();

const probe = () => browser.eval('JSON.parse(UTF8ToString(Module._rl_probe()))');
const centre = (w) => ({ x: w.x + w.w / 2, y: w.y + w.h / 2 });

function check(ok, what, detail) {
  if (!ok) throw new Error(what + (detail === undefined ? '' : ': ' + JSON.stringify(detail)));
}

// Loads the page and waits for the game's first frame.
async function open(query = '') {
  await browser.goto(url + query);
  await browser.waitFor('Module.firstFrameMs', 30000, "the game's first frame");
}

// Waits until `test(state)` holds for the probed state; that state.
async function until(test, ms, what) {
  const end = Date.now() + ms;
  let state;
  for (;;) {
    state = await probe().catch(() => undefined);
    if (state && test(state)) return state;
    if (Date.now() > end) throw new Error(`timed out after ${ms / 1000} s waiting for ${what} (last: ${brief(state)})`);
    await sleep(150);
  }
}

function brief(state) {
  if (!state) return 'no state';
  const names = (state.widgets || []).filter((w) => w.pressable !== false).map((w) => w.name);
  return JSON.stringify({ scene: state.scene, ad: !!state.adClose, widgets: names.slice(0, 30) });
}

const find = (state, name) => (state.widgets || []).find((w) => w.name === name && w.pressable !== false);

// Taps the named widget once it can be pressed.
async function tapWidget(name, ms = 15000) {
  const state = await until((s) => find(s, name) && !s.adClose, ms, `${name} to be pressable`);
  const p = centre(find(state, name));
  await browser.tap(p.x, p.y);
}

// Taps away a full-screen ad if one shows within `ms`.
async function closeAdIfShown(ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const state = await probe();
    if (state.adClose) {
      // The close button is live once the ad has run its course or allows it.
      const p = centre(state.adClose);
      await browser.tap(p.x, p.y);
      await sleep(300);
      const after = await probe();
      if (!after.adClose) return;
    }
    await sleep(200);
  }
}

async function screenshot(name) {
  const file = join(shots, name + '.png');
  writeFileSync(file, await browser.screenshot());
  return file;
}

// From the menu, by taps, into the first level with its engine running.
async function tapIntoFirstLevel() {
  await until((s) => s.scene === 'MainMenu', 15000, 'the menu');
  await closeAdIfShown(8000);
  await tapWidget('PlayButton');
  // The level map: the first level's tile, then the button that starts it.
  const map = await until((s) => s.widgets.some((w) => w.caption === '1' && w.pressable), 10000, 'the level map');
  const tile = map.widgets.find((w) => w.caption === '1' && w.pressable);
  await browser.tap(centre(tile).x, centre(tile).y);
  await tapWidget('NextButton');
  // The showroom: the first vehicle, selected as it is.
  await tapWidget('SelectButton');
  // The loading panel may bring an ad on the way.
  const end = Date.now() + 30000;
  for (;;) {
    const state = await probe();
    if (state.scene === 'GamePlay' && state.vehicle) return state;
    if (Date.now() > end) throw new Error('timed out waiting for the level: ' + brief(state));
    if (state.adClose) await closeAdIfShown(1000);
    await sleep(200);
  }
}

const tests = [
  ['launch to the menu', async () => {
    await browser.send('Storage.clearDataForOrigin', { origin: url.replace(/\/$/, ''), storageTypes: 'all' });
    await open();
    const state = await until((s) => s.scene === 'MainMenu', 15000, 'the menu');
    check(state.wallet === 0 && state.unlockedLevels === 0, 'a fresh install starts with nothing saved', state);
    await closeAdIfShown(8000);
    const menu = await until((s) => find(s, 'PlayButton'), 5000, 'the Play button');
    // Drawn at the phone's own pixels: 3 to each CSS pixel.
    check(menu.drawable[0] === 3 * menu.window[0] && menu.drawable[1] === 3 * menu.window[1],
      'the device pixel ratio is honoured', { window: menu.window, drawable: menu.drawable });
    console.log('    screenshot ' + await screenshot('menu'));
  }],
  ['held upright the phone asks to be turned', async () => {
    const shown = () => browser.eval("getComputedStyle(document.getElementById('turn')).display !== 'none'");
    check(!(await shown()), 'no notice in landscape');
    await browser.send('Emulation.setDeviceMetricsOverride', {
      width: 390, height: 844, deviceScaleFactor: 3, mobile: true, screenOrientation: { type: 'portraitPrimary', angle: 0 },
    });
    await sleep(300);
    const text = await browser.eval("document.getElementById('turn').textContent.trim()");
    check(await shown() && text === 'Turn your device', 'the notice in portrait', text);
    await browser.emulatePhone();
    await sleep(300);
    check(!(await shown()), 'the notice gone once turned back');
  }],
  ['on a phone How to play names the on-screen controls, not keys', async () => {
    await open();
    await until((s) => s.scene === 'MainMenu', 15000, 'the menu');
    await closeAdIfShown(8000);
    await tapWidget('HowToPlayButton');
    const state = await until((s) => s.texts.includes('On screen'), 5000, 'the table of controls');
    for (const text of ['Gas pedal', 'Brake pedal', 'Pause button'])
      check(state.texts.includes(text), `the table names the ${text}`, state.texts);
    check(!state.texts.some((t) => /arrow or W|Escape/.test(t)), 'no keys named', state.texts);
    console.log('    screenshot ' + await screenshot('how-to-play'));
  }],
  ['the level map to level 1 by taps', async () => {
    await open();
    const state = await tapIntoFirstLevel();
    check(state.vehicle, 'the level has the player vehicle', brief(state));
    await sleep(1500);
    console.log('    screenshot ' + await screenshot('level'));
  }],
  ['touch steering moves the vehicle', async () => {
    // Still in the level of the test before.
    let state = await until((s) => s.scene === 'GamePlay' && s.vehicle, 5000, 'the level');
    // Whatever stands between the player and driving (the first run's lessons, the level's
    // overview, the engine button) is tapped through as a player would.
    const isControl = (w) => ['wheel', 'joystick'].includes(w.kind) || /gas|race|accel/i.test(w.name);
    for (let step = 0; step < 25 && !state.widgets.some(isControl); step++) {
      const next = state.widgets.find((w) => w.pressable && /next|skip|engine|enigne|start|ok|got/i.test(w.name + ' ' + (w.caption || '')));
      if (next) await browser.tap(centre(next).x, centre(next).y);
      await sleep(700);
      state = await probe();
    }
    // The engine is started by its button, as on a phone.
    if (find(state, 'EngineButton')) {
      await tapWidget('EngineButton');
      await sleep(2500);
      state = await probe();
    }
    const controls = state.widgets.filter((w) => ['wheel', 'joystick'].includes(w.kind) || /gas|race|accel|right|left/i.test(w.name));
    check(controls.length > 0, 'on-screen driving controls', brief(state));
    const gas = controls.find((w) => /gas|race|accel/i.test(w.name));
    const right = controls.find((w) => /right/i.test(w.name)) || controls.find((w) => ['wheel', 'joystick'].includes(w.kind));
    check(gas && right, 'a gas pedal and a way to steer right', controls.map((w) => w.name));
    console.log('    controls on screen: ' + brief(state));
    console.log('    driving with ' + gas.name + ' and ' + right.name + ' (' + right.kind + ')');
    const before = state;
    // Two fingers at once: gas held, steering pushed right.
    const g = centre(gas), r = centre(right);
    const steerAt = right.kind === 'button' ? r : { x: right.x + right.w * 0.95, y: r.y };
    await browser.touch('touchStart', [{ ...g, id: 1 }]);
    await browser.touch('touchStart', [{ ...g, id: 1 }, { ...(right.kind === 'button' ? r : r), id: 2 }]);
    if (right.kind !== 'button') await browser.touch('touchMove', [{ ...g, id: 1 }, { ...steerAt, id: 2 }]);
    await sleep(2500);
    const during = await probe();
    await browser.touch('touchEnd', []);
    const p0 = before.vehicle.position, p1 = during.vehicle.position;
    const moved = Math.hypot(p1[0] - p0[0], p1[2] - p0[2]);
    const f0 = before.vehicle.forward, f1 = during.vehicle.forward;
    const turned = Math.atan2(f0[0] * f1[2] - f0[2] * f1[0], f0[0] * f1[0] + f0[2] * f1[2]) * 180 / Math.PI;
    console.log(`    moved ${moved.toFixed(1)} m, turned ${turned.toFixed(1)} degrees`);
    check(moved > 1, 'the gas moved the vehicle', { moved });
    check(Math.abs(turned) > 3, 'the steering turned it', { turned });
  }],
  ['the built-in driver to the win panel', async () => {
    await open('?scenario=/web-scenarios/win_first_level.scenario&store=player');
    // The scenario has run before the first frame: its summary is on the console.
    const line = browser.console.find((l) => / passed, \d+ failed$/.test(l)) || '';
    check(/^\d+ passed, 0 failed$/.test(line), 'the scenario held',
      browser.console.filter((l) => /scenario|failed|expect|:\d+:/.test(l)).slice(-10));
    // The interstitial the win brings is tapped away once its close button is live (its count runs
    // longer on a slow two-core machine); the win panel's buttons are under it.
    await closeAdIfShown(20000);
    const state = await until((s) => !s.adClose && find(s, 'NextButton') && find(s, 'HomeButton'), 15000, 'the win panel');
    await sleep(500);
    console.log('    screenshot ' + await screenshot('win-panel'));
    check(state.unlockedLevels >= 1 && state.wallet > 0, 'the win paid and unlocked the next level', state);
    globalThis.afterWin = { wallet: state.wallet, unlockedLevels: state.unlockedLevels };
    await browser.waitFor('Module.storeSynced()', 10000, 'the store copied into the browser');
  }],
  ['a reload keeps the coins and the unlocked level', async () => {
    check(globalThis.afterWin, 'the win of the test before');
    // The game opened again as a player opens it, then the page reloaded.
    for (const how of ['opened again', 'reloaded']) {
      if (how === 'opened again') await browser.goto(url);
      else await browser.reload();
      await browser.waitFor('Module.firstFrameMs', 30000, "the game's first frame");
      const state = await until((s) => s.scene === 'MainMenu', 15000, 'the menu');
      check(state.wallet === afterWin.wallet && state.unlockedLevels === afterWin.unlockedLevels,
        `the saved progress is back (${how})`, { saved: afterWin, loaded: { wallet: state.wallet, unlockedLevels: state.unlockedLevels } });
    }
  }],
];

let passed = 0, failed = 0;
const only = process.env.RIDGELINE_WEB_TESTS ? new RegExp(process.env.RIDGELINE_WEB_TESTS) : null;
for (const [name, run] of tests) {
  if (only && !only.test(name)) continue;
  const started = Date.now();
  try {
    await run();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
    const tail = browser.console.slice(-8);
    if (tail.length) console.log('     page: ' + tail.join('\n     page: '));
    await screenshot('failed-' + name.replace(/\W+/g, '-')).catch(() => {});
  }
}
await browser.close();
server.closeAllConnections();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
