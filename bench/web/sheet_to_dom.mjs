// A sheet renamed → the change in the viewer's DOM, in Debian's chromium through the browser
// tests' puppeteer-core: `rotavist serve` on a copy of the sample line, one viewer of machine 1,
// a MutationObserver in the page noting when the summary figure takes each new value. The
// start is taken just before the rename here, or just before the publish in mqtt_stamp for a
// sheet on the broker; both sides read performance.timeOrigin + performance.now() (the
// system's wall clock), and the clocks' offset as measured is reported beside the figures.
// The server's CPU per change (/proc) and the page's main-thread time per change (the
// renderer's TaskDuration) are reported too. Floors of the same run: a rename waking this process's fs.watch (inotify), and the sheet
// published by libmosquitto to its own subscription. Prints one JSON line per source and ends
// with status 1 when a figure could not be measured.
//
// ROTAVIST_COMMAND=BIN ROTAVIST_SAMPLE_DIR=DIR node sheet_to_dom.mjs --stamp MQTT_STAMP
//     [--changes 200] [--sources disk,broker]
// The browser, the server and the broker are started as the browser tests start them.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { parseArgs } from 'node:util';

import { findChromium, launchBrowser, loadPuppeteer } from '../../tests/web/browser/lib/browser.mjs';
import { copyLine, mosquittoProgram, openPage, startMosquitto, startServe } from
    '../../tests/web/browser/lib/support.mjs';

const { values: options } = parseArgs({
    options: {
        stamp: { type: 'string' },
        changes: { type: 'string', default: '200' },
        sources: { type: 'string', default: 'disk,broker' },
    },
});

const now = () => performance.timeOrigin + performance.now();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Ends the measurement; what was started is stopped on the way out.
function fail(message) {
    throw new Error(message);
}

function percentile(values, share) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(share * (sorted.length - 1))];
}

// Processes started here, ended at exit.
const children = [];
process.on('exit', () => children.forEach((child) => child.kill('SIGTERM')));

// The logger: one answer line for each command line.
function startStamp(port) {
    const child = spawn(options.stamp, ['127.0.0.1', String(port)], { stdio: ['pipe', 'pipe', 'inherit'] });
    children.push(child);
    const lines = readline.createInterface({ input: child.stdout });
    const waiting = [];
    lines.on('line', (line) => waiting.shift()?.(line));
    const answer = () => new Promise((resolve) => waiting.push(resolve));
    const ask = async (command) => {
        const answered = answer();
        child.stdin.write(`${command}\n`);
        const line = await answered;
        if (line.startsWith('error'))
            fail(`mqtt_stamp: ${line}`);
        return Number(line);
    };
    return { ready: answer(), ask };
}

// User and system time of a process so far, in ms (/proc counts it in clock ticks of 10 ms).
function cpuMs(pid) {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) * 10;
}

// The inotify floor: a rename over a file in a folder of its own to the fs.watch callback.
async function inotifyFloor(folder, count) {
    const target = path.join(folder, 'floor.csv');
    const temporary = path.join(folder, '.floor.tmp');
    fs.writeFileSync(target, 'sheet');
    let woken = null;
    const watcher = fs.watch(folder, (event, name) => {
        if (name === 'floor.csv' && woken)
            woken(now());
    });
    const samples = [];
    for (let i = 0; i < count; ++i) {
        fs.writeFileSync(temporary, `sheet ${i}`);
        await sleep(2);
        const arrived = new Promise((resolve) => { woken = resolve; });
        const begin = now();
        fs.renameSync(temporary, target);
        samples.push((await arrived) - begin);
        woken = null;
    }
    watcher.close();
    return samples;
}

// The offset of the page's clock from this process's, and of the logger's: the answer of the
// quickest of a few round trips against their middle, ± half that round trip.
async function clockOffset(read) {
    let best = { offset: 0, uncertainty: Infinity };
    for (let i = 0; i < 20; ++i) {
        const before = now();
        const theirs = await read();
        const after = now();
        if ((after - before) / 2 < best.uncertainty)
            best = { offset: theirs - (before + after) / 2, uncertainty: (after - before) / 2 };
    }
    return best;
}

async function measure(browser, source) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), `rotavist-dom-${source}-`));
    const line = copyLine();
    const stoppers = [];
    try {
        fs.rmSync(path.join(line, 'errors.log'), { force: true });
        const sheet = path.join(line, 'data', 'VRX1_1d.csv');
        const original = fs.readFileSync(sheet, 'latin1');
        const summaryLine = ',,,Average speed /min,118.3';
        const at = original.indexOf(summaryLine);
        if (at < 0)
            fail('the sample sheet has no summary line');
        const sheetWith = (figure) => `${original.slice(0, at)},,,Average speed /min,${figure}\r\n`;
        const temporary = path.join(line, 'data', '.VRX1_1d.tmp');

        let stamp = null;
        let broker = null;
        const topic = 'plant/machine/VRX1/sheet/VRX1_1d';
        if (source === 'broker') {
            broker = await startMosquitto();
            stoppers.push(() => broker.stop());
            stamp = startStamp(Number(new URL(broker.url('plant')).port));
            const ready = await stamp.ready;
            if (ready !== 'ready')
                fail(`mqtt_stamp: ${ready}`);
            await stamp.ask(`publish ${topic} ${sheet}`);
        }
        const server = await startServe({ lines: [line], mqtt: broker?.url('plant') });
        stoppers.push(() => server.stop());
        const page = await openPage(browser, `${server.origin}/machine/1`);
        const selector = '[data-name="DurchZahl"]';
        try {
            await page.waitForFunction((s) => document.querySelector(s)?.textContent === '118.3',
                { timeout: 20000 }, selector);
        } catch {
            fail(`${source}: the machine page never showed the summary figure 118.3 ` +
                `(${server.output.slice(-500)})`);
        }
        // Each new text of the figure, with the time the page's DOM took it.
        await page.evaluate((s) => {
            window.benchSeen = new Map();
            const note = () => {
                const text = document.querySelector(s)?.textContent;
                if (text !== undefined && !window.benchSeen.has(text))
                    window.benchSeen.set(text, performance.timeOrigin + performance.now());
            };
            new MutationObserver(note).observe(document.body,
                { subtree: true, childList: true, characterData: true });
        }, selector);
        const pageClock = await clockOffset(() =>
            page.evaluate(() => performance.timeOrigin + performance.now()));
        const loggerClock = stamp ? await clockOffset(() => stamp.ask('now')) : null;

        const floorFile = path.join(folder, 'floor.csv');
        fs.writeFileSync(floorFile, sheetWith(118.3), 'latin1');
        const floors = [];
        const takeFloors = async () => {
            if (stamp)
                for (let i = 0; i < 51; ++i)
                    floors.push(await stamp.ask(`floor ${floorFile}`));
            else
                floors.push(...await inotifyFloor(folder, 51));
        };
        await takeFloors();
        const serverCpuBefore = cpuMs(server.process.pid);
        const pageTaskBefore = (await page.metrics()).TaskDuration;
        const samples = [];
        const changes = Number(options.changes);
        for (let round = 1; round <= changes; ++round) {
            const figure = String(1000 + round);
            fs.writeFileSync(temporary, sheetWith(figure), 'latin1');
            await sleep(10); // the page and the server idle again, as between a logger's writes
            let begin;
            if (stamp) {
                begin = await stamp.ask(`publish ${topic} ${temporary}`);
            } else {
                begin = now();
                fs.renameSync(temporary, sheet);
            }
            let shown;
            try {
                const handle = await page.waitForFunction((f) => window.benchSeen.get(f),
                    { timeout: 10000, polling: 'mutation' }, figure);
                shown = await handle.jsonValue();
            } catch {
                fail(`${source}: the figure ${figure} did not reach the page within 10 s`);
            }
            samples.push(shown - begin);
        }
        const serverCpu = (cpuMs(server.process.pid) - serverCpuBefore) / changes;
        const pageTask = ((await page.metrics()).TaskDuration - pageTaskBefore) * 1e3 / changes;
        await takeFloors();
        await page.close();
        const floor = percentile(floors, 0.5);
        return {
            source,
            changes,
            median_ms: percentile(samples, 0.5),
            p99_ms: percentile(samples, 0.99),
            min_ms: percentile(samples, 0),
            max_ms: percentile(samples, 1),
            floor: stamp ? 'libmosquitto publish to its own subscription' : 'rename to fs.watch',
            floor_median_ms: floor,
            x_floor: percentile(samples, 0.5) / floor,
            server_cpu_per_change_ms: serverCpu,
            page_main_thread_per_change_ms: pageTask,
            page_clock_offset_ms: pageClock.offset,
            page_clock_uncertainty_ms: pageClock.uncertainty,
            ...(loggerClock && {
                logger_clock_offset_ms: loggerClock.offset,
                logger_clock_uncertainty_ms: loggerClock.uncertainty,
            }),
        };
    } finally {
        for (const stop of stoppers.reverse())
            await stop();
        fs.rmSync(folder, { recursive: true, force: true });
        fs.rmSync(path.dirname(line), { recursive: true, force: true });
    }
}

async function main() {
    if (!options.stamp)
        fail('--stamp is needed');
    const chromium = findChromium();
    const puppeteer = await loadPuppeteer();
    if (!chromium)
        fail('chromium is not installed (tools/install-deps.sh installs it)');
    if (!puppeteer)
        fail('puppeteer-core is not installed (tools/install-deps.sh runs npm ci in tests/web/browser)');
    if (options.sources.includes('broker') && !mosquittoProgram())
        fail('mosquitto is not installed (tools/install-deps.sh installs it)');
    const browser = await launchBrowser(puppeteer, chromium);
    try {
        for (const source of options.sources.split(','))
            console.log(JSON.stringify(await measure(browser, source)));
    } finally {
        await browser.close();
    }
}

try {
    await main();
} catch (error) {
    console.error(`sheet_to_dom: ${error.message}`);
    process.exitCode = 1;
}
process.exit();
