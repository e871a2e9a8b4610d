// Benchmark: the browser build's first frame, in milliseconds after the page's navigation start,
// in headless chromium as the browser tests' phone; five fresh loads, the median and the worst.
//   node --experimental-websocket tools/web/first_frame.mjs build-web/site
import { Browser } from './cdp.mjs';
import { serve } from './serve.mjs';

const { server, url } = await serve({ '/': process.argv[2] || 'build-web/site' });
const times = [];
for (let i = 0; i < 5; i++) {
  const browser = await Browser.launch();
  await browser.emulatePhone();
  await browser.goto(url);
  times.push(await browser.waitFor('Module.firstFrameMs', 30000, 'the first frame'));
  await browser.close();
}
server.closeAllConnections();
server.close();
times.sort((a, b) => a - b);
console.log(`first frame: median ${times[2].toFixed(0)} ms, worst ${times[4].toFixed(0)} ms after navigation start (${times.map((t) => t.toFixed(0)).join(', ')})`);
