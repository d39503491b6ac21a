#!/usr/bin/env node
// Snapshots of the pages of `rotavist serve` at 1280 pixels into docs/: the overview, a
// machine's page in English and in Arabic, and its trend, on the bundled sample.
//   node tools/web-snapshots.mjs [path of the rotavist command]
// Needs chromium and tests/web/browser's node_modules (tools/install-deps.sh).
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.ROTAVIST_COMMAND ??= process.argv[2] ?? path.join(root, 'build/dev/rotavist');
process.env.ROTAVIST_SAMPLE_DIR ??= path.join(root, 'sample');
const { browserOrSkip, openPage, sampleDir, startServe } = await import('../tests/web/browser/lib/support.mjs');

const kArchiveRange = 'from=2026-12-01&to=2026-12-31';
const shots = [
    { file: 'web-overview-1280.png', address: '/', height: 800 },
    { file: 'web-machine-1280.png', address: '/machine/1', height: 1024 },
    { file: 'web-machine-ar-1280.png', address: '/machine/1?lang=ar', height: 1024 },
    { file: 'web-trend-1280.png', address: `/machine/1/trend?${kArchiveRange}`, height: 800, fullPage: true },
];

const browser = await browserOrSkip();
const server = await startServe({ lines: [sampleDir] });
try {
    for (const shot of shots) {
        const page = await openPage(browser, server.origin + shot.address, { width: 1280, height: shot.height });
        await page.evaluate(() => document.fonts.ready);
        // Pictures drawn through a canvas come a moment after the scene.
        await page.waitForNetworkIdle({ idleTime: 200, timeout: 10000 });
        await page.screenshot({ path: path.join(root, 'docs', shot.file), fullPage: shot.fullPage ?? false });
        console.log(`docs/${shot.file}`);
        await page.close();
    }
} finally {
    await server.stop();
    await browser.close();
}
