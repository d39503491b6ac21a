#!/usr/bin/env node
// From a sheet replaced by a rename to the change in a viewer's DOM, as the page's
// MutationObserver sees it, on the same machine clock: for a sheet on disk under `rotavist
// serve`, and for one that `rotavist publish` sends through a mosquitto of its own.
//   node bench/web/dom_latency.mjs [rotavist command] [renames]
// Prints the median, 90th and 99th percentile and the spread in milliseconds for each, and of
// that the part in the page: from the WebSocket message's arrival to the change. The floor
// beside them: the same rename waking node's own file watch (inotify) in this process.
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
    const inPage = [];
    for (let i = 0; i < renames; ++i) {
        const version = versions[i % 2];
        const staged = path.join(data, 'VRX1_1d.next');
        fs.writeFileSync(staged, version.content);
        const seen = page.evaluate((total) => new Promise((resolve) => {
            const label = document.querySelector('[data-name="DrehGesammt"]');
            const observer = new MutationObserver(() => {
                if (label.textContent === total) {
                    observer.disconnect();
                    resolve({ at: performance.timeOrigin + performance.now(), arrived: window.lastMessageAt });
                }
            });
            observer.observe(label, { childList: true, characterData: true, subtree: true });
        }), version.total);
        // The observer is in place before the rename (evaluate has started it).
        await page.evaluate(() => 0);
        const start = performance.timeOrigin + performance.now();
        fs.renameSync(staged, sheet);
        const { at, arrived } = await seen;
        samples.push(at - start);
        inPage.push(at - arrived);
    }
    report(label, samples);
    report(`${label}, in the page`, inPage);
}

function report(label, samples) {
    samples.sort((a, b) => a - b);
    const f = (value) => value.toFixed(2);
    console.log(`${label}: ${samples.length} renames, median ${f(percentile(samples, 0.5))} ms, p90 ${f(percentile(samples, 0.9))} ms, `
        + `p99 ${f(percentile(samples, 0.99))} ms, from ${f(samples[0])} to ${f(samples[samples.length - 1])} ms`);
}

// Notes when each WebSocket message arrives, before the page's own handler runs.
async function markArrivals(page) {
    await page.evaluateOnNewDocument(() => {
        const Original = window.WebSocket;
        window.WebSocket = class extends Original {
            constructor(...args) {
                super(...args);
                this.addEventListener('message', () => {
                    window.lastMessageAt = performance.timeOrigin + performance.now();
                });
            }
        };
    });
}

async function floor() {
    const dir = copyLine();
    const data = path.join(dir, 'data');
    const samples = [];
    for (let i = 0; i < renames; ++i) {
        fs.writeFileSync(path.join(data, 'floor.next'), String(i));
        const woken = new Promise((resolve) => {
            const watch = fs.watch(data, (event, name) => {
                if (name === 'floor.csv') {
                    watch.close();
                    resolve(performance.timeOrigin + performance.now());
                }
            });
        });
        const start = performance.timeOrigin + performance.now();
        fs.renameSync(path.join(data, 'floor.next'), path.join(data, 'floor.csv'));
        samples.push((await woken) - start);
    }
    report('floor: a rename to node\'s file watch', samples);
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
    await floor();
    const line = copyLine();
    const versions = await versionsOf(line);
    const server = await startServe({ lines: [line] });
    const page = await openPage(browser, `${server.origin}/machine/1`, { width: 1280, height: 1024, beforeLoad: markArrivals });
    await measure('sheet on disk', page, path.join(line, 'data'), versions);
    await page.close();
    await server.stop();

    const broker = await startMosquitto();
    const logger = copyLine();
    const panel = copyLine();
    fs.rmSync(path.join(panel, 'data'), { recursive: true, force: true });
    const publisher = startRotavist(['publish', '--line', logger, '--mqtt', broker.url('plant')]);
    const onBroker = await startServe({ lines: [panel], mqtt: broker.url('plant') });
    const viewer = await openPage(browser, `${onBroker.origin}/machine/1`, { width: 1280, height: 1024, beforeLoad: markArrivals });
    await measure('sheet on the broker (publish, mosquitto, serve)', viewer, path.join(logger, 'data'), await versionsOf(logger));
    await viewer.close();
    await onBroker.stop();
    await publisher.stop();
    await broker.stop();
} finally {
    await browser.close();
}
