// Headless chromium driven over the DevTools protocol with node's own WebSocket (node 20:
// --experimental-websocket): no npm package, no browser download. One browser, one page.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
  // Starts chromium headless on a fresh profile; resolves once its DevTools endpoint answers.
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), 'ridgeline-chromium-'));
    const args = [
      '--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
      '--disable-quic', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-extensions', '--mute-audio',
      '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`,
      '--remote-debugging-port=0', 'about:blank',
    ];
    // Chromium's sandbox refuses to run as root; only then is it turned off.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const proc = spawn(process.env.CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
    const endpoint = await new Promise((ok, fail) => {
      let text = '';
      const timer = setTimeout(() => fail(new Error('chromium did not start: ' + text.slice(-500))), 30000);
      proc.stderr.on('data', (d) => {
        text += d;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (m) { clearTimeout(timer); ok(m[1]); }
      });
      proc.once('exit', (code) => { clearTimeout(timer); fail(new Error(`chromium exited (${code}): ${text.slice(-500)}`)); });
    });
    const port = new URL(endpoint).port;
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = targets.find((t) => t.type === 'page');
    const browser = new Browser(proc, profile);
    await browser.connect(page.webSocketDebuggerUrl);
    return browser;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.console = [];
  }

  connect(url) {
    return new Promise((ok, fail) => {
      this.ws = new WebSocket(url);
      this.ws.onopen = ok;
      this.ws.onerror = (e) => fail(new Error('DevTools connection: ' + (e.message || e.type)));
      this.ws.onmessage = (m) => {
        const msg = JSON.parse(m.data);
        if (msg.id && this.pending.has(msg.id)) {
          const { resolve, reject } = this.pending.get(msg.id);
          this.pending.delete(msg.id);
          if (msg.error) reject(new Error(msg.error.message));
          else resolve(msg.result);
        } else if (msg.method) {
          if (msg.method === 'Runtime.consoleAPICalled')
            this.console.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
          if (msg.method === 'Runtime.exceptionThrown')
            this.console.push('exception: ' + (msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
          for (const l of this.listeners) l(msg);
        }
      };
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // A phone in landscape: 844 x 390 CSS pixels at 3 device pixels each, touch, mobile.
  async emulatePhone() {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Emulation.setDeviceMetricsOverride', {
      width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
      screenOrientation: { type: 'landscapePrimary', angle: 90 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // Loads `url` and waits for its load event.
  async goto(url) {
    const loaded = new Promise((ok) => {
      const l = (msg) => {
        if (msg.method === 'Page.loadEventFired') { this.listeners.splice(this.listeners.indexOf(l), 1); ok(); }
      };
      this.listeners.push(l);
    });
    this.console = [];
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = new Promise((ok) => {
      const l = (msg) => {
        if (msg.method === 'Page.loadEventFired') { this.listeners.splice(this.listeners.indexOf(l), 1); ok(); }
      };
      this.listeners.push(l);
    });
    this.console = [];
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
    return r.result.value;
  }

  // Polls `expression` until it is truthy; its value, or an error after `ms`.
  async waitFor(expression, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
      const v = await this.eval(expression).catch(() => undefined);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${ms / 1000} s waiting for ${what || expression}`);
      await sleep(100);
    }
  }

  // Touch points are [{ x, y, id }] in CSS pixels.
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async tap(x, y) {
    await this.touch('touchStart', [{ x, y }]);
    await sleep(60);
    await this.touch('touchEnd', []);
  }

  async screenshot() {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(r.data, 'base64');
  }

  async close() {
    // The browser may go before it answers.
    await Promise.race([this.send('Browser.close').catch(() => {}), sleep(2000)]);
    this.ws.close();
    await Promise.race([new Promise((r) => this.proc.once('exit', r)), sleep(3000)]);
    if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export { sleep };
