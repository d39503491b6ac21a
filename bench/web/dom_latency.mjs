#!/usr/bin/env node
// From a sheet replaced by a rename to the change in a viewer's DOM, as the page's
// MutationObserver sees it, on the same machine clock: for a sheet on disk under `rotavist
// serve`, and for one that `rotavist publish` sends through a mosquitto of its own.
//   node bench/web/dom_latency.mjs [rotavist command] [renames]
// Prints the median, 90th and 99th percentile and the spread in milliseconds for each.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
process.env.ROTAVIST_COMMAND ??= process.argv[2] ?? path.join(root, 'build/dev/rotavist');
process.env.ROTAVIST_SAMPLE_DIR ??= path.join(root, 'sample');
const renames = Number(process.argv[3] ?? 100);
const support = await import('../../tests/web/browser/lib/support.mjs');
const { browserOrSkip, copyLine, openPage, showJson, startMosquitto, startRotavist, startServe } = support;

function percentile(sorted, share) {
    return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

// Renames two versions of machine 1's running sheet in turn over it in `data`, each time timing
// until the page shows the total of the version renamed in.
async function measure(label, page, data, versions) {
    const sheet = path.join(data, 'VRX1_1d.csv');
    const samples = [];
    for (let i = 0; i < renames; ++i) {
        const version = versions[i % 2];
        const staged = path.join(data, 'VRX1_1d.next');
        fs.writeFileSync(staged, version.content);
        const seen = page.evaluate((total) => new Promise((resolve) => {
            const label = document.querySelector('[data-name="DrehGesammt"]');
            const observer = new MutationObserver(() => {
                if (label.textContent === total) {
                    observer.disconnect();
                    resolve(performance.timeOrigin + performance.now());
                }
            });
            observer.observe(label, { childList: true, characterData: true, subtree: true });
        }), version.total);
        // The observer is in place before the rename (evaluate has started it).
        await page.evaluate(() => 0);
        const start = performance.timeOrigin + performance.now();
        fs.renameSync(staged, sheet);
        samples.push((await seen) - start);
    }
    samples.sort((a, b) => a - b);
    const f = (value) => value.toFixed(2);
    console.log(`${label}: ${renames} renames, median ${f(percentile(samples, 0.5))} ms, p90 ${f(percentile(samples, 0.9))} ms, `
        + `p99 ${f(percentile(samples, 0.99))} ms, from ${f(samples[0])} to ${f(samples[samples.length - 1])} ms`);
}

async function versionsOf(line) {
    const data = path.join(line, 'data');
    const first = fs.readFileSync(path.join(data, 'VRX1_1d.csv'));
    const second = fs.readFileSync(path.join(data, 'VRX1_2d.csv'));
    const totalOf = async (content) => {
        fs.writeFileSync(path.join(data, 'VRX1_1d.csv'), content);
        return (await showJson(line)).objects.DrehGesammt.caption;
    };
    const versions = [{ content: second, total: await totalOf(second) }, { content: first, total: await totalOf(first) }];
    if (versions[0].total === versions[1].total)
        throw new Error('the two sheets show the same total');
    return versions;
}

const browser = await browserOrSkip({ broker: true });
try {
    const line = copyLine();
    const versions = await versionsOf(line);
    const server = await startServe({ lines: [line] });
    const page = await openPage(browser, `${server.origin}/machine/1`, { width: 1280, height: 1024 });
    await measure('sheet on disk', page, path.join(line, 'data'), versions);
    await page.close();
    await server.stop();

    const broker = await startMosquitto();
    const logger = copyLine();
    const panel = copyLine();
    fs.rmSync(path.join(panel, 'data'), { recursive: true, force: true });
    const publisher = startRotavist(['publish', '--line', logger, '--mqtt', broker.url('plant')]);
    const onBroker = await startServe({ lines: [panel], mqtt: broker.url('plant') });
    const viewer = await openPage(browser, `${onBroker.origin}/machine/1`, { width: 1280, height: 1024 });
    await measure('sheet on the broker (publish, mosquitto, serve)', viewer, path.join(logger, 'data'), await versionsOf(logger));
    await viewer.close();
    await onBroker.stop();
    await publisher.stop();
    await broker.stop();
} finally {
    await browser.close();
}
