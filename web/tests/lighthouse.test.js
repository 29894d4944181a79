// @ts-check
// Lighthouse's audit of the page as a phone gets it (its mobile emulation,
// the plain view): accessibility, best practices and SEO must score 100.
// The site is served over http on the loopback, gzipped as static hosts
// serve it, to Debian's chromium. The performance score is printed, not
// held: under Lighthouse's simulated slow network and CPU it still moves
// with the machine's load, so it is a benchmark's figure (README.md).
//
// Nothing may leave the machine, and nothing may wait for a network this
// machine does not have: Chromium is the one every test starts (its
// adapter, with the flags every test gives it), with a proxy on the
// loopback that refuses at once whatever it is asked for (the loopback
// itself bypasses it); the page and Lighthouse's audits must ask for
// nothing but the site's own files. Lighthouse drives a tab of its own,
// over the port the browser opens for it.

import test from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import lighthouse from 'lighthouse';
import { serveSite } from './harness.js';
import * as chromium from './engines/chromium.js';
import { freePort, within } from './engines/common.js';

const HELD = ['accessibility', 'best-practices', 'seo'];
const LIMIT_MS = 60000;

// A proxy that answers nothing: each request's first line is kept.
async function refusingProxy() {
  /** @type {string[]} */
  const asked = [];
  /** @type {Set<net.Socket>} */
  const sockets = new Set();
  const server = net.createServer((socket) => {
    sockets.add(socket);
    socket.once('data', (data) => {
      asked.push(data.toString('latin1').split('\r\n')[0]);
      socket.end('HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n');
    });
    socket.on('error', () => {});
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(undefined)));
  return {
    address: `127.0.0.1:${/** @type {net.AddressInfo} */ (server.address()).port}`,
    asked,
    close: () =>
      new Promise((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => resolve(undefined));
      }),
  };
}

test('Lighthouse finds nothing to mend in accessibility, best practices and SEO', async () => {
  // The page as a static host serves it: no test script in it.
  const server = await serveSite({ gzip: true, inject: '' });
  const proxy = await refusingProxy();
  let browser;
  try {
    const port = await freePort();
    browser = await chromium.launch({
      args: [`--remote-debugging-port=${port}`, `--proxy-server=http://${proxy.address}`],
    });
    const result = await within(
      lighthouse(`${server.base}index.html`, { port, output: 'json', logLevel: 'error' }),
      LIMIT_MS,
      'Lighthouse',
    );
    assert.ok(result, 'Lighthouse gave a result');
    const { categories, audits, runtimeError, runWarnings } = result.lhr;
    assert.equal(runtimeError, undefined, JSON.stringify(runtimeError));
    const scores = Object.fromEntries(
      Object.values(categories).map((category) => [category.id, Math.round((category.score ?? 0) * 100)]),
    );
    console.log(`Lighthouse ${result.lhr.lighthouseVersion}, ${result.lhr.environment.hostUserAgent}`);
    console.log(
      `scores: ${Object.entries(scores)
        .map(([id, score]) => `${id} ${score}`)
        .join(', ')}`,
    );
    for (const id of [
      'first-contentful-paint',
      'largest-contentful-paint',
      'total-blocking-time',
      'cumulative-layout-shift',
      'total-byte-weight',
    ]) {
      console.log(`  ${audits[id].title}: ${audits[id].displayValue}`);
    }
    if (runWarnings.length > 0) console.log(`warnings: ${runWarnings.join('; ')}`);

    // What costs points, by category, with why.
    const costs = [];
    for (const category of Object.values(categories)) {
      for (const ref of category.auditRefs) {
        const audit = audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
          costs.push(`${category.id}: ${audit.title} (${ref.id}, score ${audit.score}) ${audit.displayValue || ''}`);
        }
      }
    }
    for (const cost of costs) console.log(`  ${cost}`);
    for (const id of HELD) {
      assert.equal(scores[id], 100, `${id}: ${costs.filter((cost) => cost.startsWith(`${id}:`)).join('; ')}`);
    }

    const details = /** @type {{ items: { url: string }[] } | undefined} */ (audits['network-requests'].details);
    const pageRequests = (details?.items || []).map((item) => item.url);
    assert.ok(pageRequests.length > 0, 'Lighthouse saw the page load its files');
    assert.deepEqual(
      pageRequests.filter((url) => !url.startsWith(server.base) && !url.startsWith('data:')),
      [],
    );
    // Chromium itself still asks its vendor's servers for updates and
    // accounts whatever the flags say: refused at once, so nothing waits.
    for (const asked of proxy.asked) console.log(`  refused, Chromium's own: ${asked.slice(0, 100)}`);
  } finally {
    await browser?.close();
    await proxy.close();
    await server.close();
  }
});
