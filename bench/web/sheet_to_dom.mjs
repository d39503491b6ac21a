// A sheet renamed → the change in the viewer's DOM, in Debian's chromium through the browser
// tests' puppeteer-core: `rotavist serve` on a copy of the sample line, one viewer of machine 1,
// a MutationObserver in the page noting when the summary figure takes each new value. The
// start is taken just before the rename here, or just before the publish in mqtt_stamp for a
// sheet on the broker; both sides read performance.timeOrigin + performance.now() (the
// system's wall clock), and the clocks' offset as measured is reported beside the figures.
// Floors of the same run: a rename waking this process's fs.watch (inotify), and the sheet
// published by libmosquitto to its own subscription. Prints one JSON line per source and ends
// with status 1 when a figure could not be measured.
//
// node sheet_to_dom.mjs --rotavist BIN --stamp MQTT_STAMP --sample DIR [--changes 200]
//                       [--sources disk,broker]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));
const browserTests = path.join(here, '..', '..', 'tests', 'web', 'browser');

const { values: options } = parseArgs({
    options: {
        rotavist: { type: 'string' },
        stamp: { type: 'string' },
        sample: { type: 'string' },
        changes: { type: 'string', default: '200' },
        sources: { type: 'string', default: 'disk,broker' },
    },
});

const now = () => performance.timeOrigin + performance.now();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function fail(message) {
    console.error(`sheet_to_dom: ${message}`);
    process.exit(1);
}

function percentile(values, share) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(share * (sorted.length - 1))];
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

async function waitForPort(port, child, what) {
    const deadline = Date.now() + 20000;
    while (Date.now() < deadline) {
        if (child.exitCode !== null)
            fail(`${what} ended with status ${child.exitCode}`);
        const open = await new Promise((resolve) => {
            const socket = net.connect(port, '127.0.0.1', () => {
                socket.end();
                resolve(true);
            });
            socket.once('error', () => resolve(false));
        });
        if (open)
            return;
        await sleep(20);
    }
    fail(`${what} did not listen on ${port} within 20 s`);
}

function findChromium() {
    const names = ['chromium', 'chromium-browser'];
    const candidates = [process.env.ROTAVIST_CHROMIUM,
        ...(process.env.PATH ?? '').split(':').filter(Boolean)
            .flatMap((dir) => names.map((name) => path.join(dir, name)))];
    return candidates.find((candidate) => {
        try {
            return candidate && fs.statSync(candidate).isFile() &&
                (fs.accessSync(candidate, fs.constants.X_OK), true);
        } catch {
            return false;
        }
    });
}

// Processes started here, ended at exit.
const children = [];
function start(program, args, what) {
    const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    child.what = what;
    let errors = '';
    child.stderr.on('data', (chunk) => {
        errors = (errors + chunk).slice(-4000);
    });
    child.errors = () => errors;
    children.push(child);
    return child;
}
process.on('exit', () => children.forEach((child) => child.kill('SIGTERM')));

// The logger: one answer line for each command line.
function startStamp(port) {
    const child = start(options.stamp, ['127.0.0.1', String(port)], 'mqtt_stamp');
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

async function startBroker(folder) {
    const port = await freePort();
    const config = path.join(folder, 'mosquitto.conf');
    fs.writeFileSync(config, `listener ${port} 127.0.0.1\nallow_anonymous true\npersistence false\n`);
    const program = ['/usr/sbin/mosquitto', '/usr/bin/mosquitto'].find((p) => fs.existsSync(p));
    if (!program)
        fail('mosquitto is not installed (tools/install-deps.sh installs it)');
    const broker = start(program, ['-c', config], 'mosquitto');
    await waitForPort(port, broker, 'mosquitto');
    return port;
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
    try {
        const line = path.join(folder, 'line');
        fs.cpSync(options.sample, line, { recursive: true });
        fs.rmSync(path.join(line, 'errors.log'), { force: true });
        const sheet = path.join(line, 'data', 'VRX1_1d.csv');
        const original = fs.readFileSync(sheet, 'latin1');
        const summaryLine = ',,,Average speed /min,118.3';
        const at = original.indexOf(summaryLine);
        if (at < 0)
            fail('the sample sheet has no summary line');
        const sheetWith = (figure) => `${original.slice(0, at)},,,Average speed /min,${figure}\r\n`;
        const temporary = path.join(line, 'data', '.VRX1_1d.tmp');

        const serveArgs = ['serve', '--line', line];
        let stamp = null;
        const topic = 'plant/machine/VRX1/sheet/VRX1_1d';
        if (source === 'broker') {
            const brokerPort = await startBroker(folder);
            stamp = startStamp(brokerPort);
            const ready = await stamp.ready;
            if (ready !== 'ready')
                fail(`mqtt_stamp: ${ready}`);
            await stamp.ask(`publish ${topic} ${sheet}`);
            serveArgs.push('--mqtt', `mqtt://127.0.0.1:${brokerPort}/plant`);
        }
        const port = await freePort();
        const server = start(options.rotavist, [...serveArgs, '--listen', `127.0.0.1:${port}`],
            'rotavist serve');
        await waitForPort(port, server, 'rotavist serve');

        const page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 800 });
        await page.goto(`http://127.0.0.1:${port}/machine/1`, { waitUntil: 'load' });
        const selector = '[data-name="DurchZahl"]';
        try {
            await page.waitForFunction((s) => document.querySelector(s)?.textContent === '118.3',
                { timeout: 20000 }, selector);
        } catch {
            fail(`${source}: the machine page never showed the summary figure 118.3 ` +
                `(${server.errors().slice(-500)})`);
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
            page_clock_offset_ms: pageClock.offset,
            page_clock_uncertainty_ms: pageClock.uncertainty,
            ...(loggerClock && {
                logger_clock_offset_ms: loggerClock.offset,
                logger_clock_uncertainty_ms: loggerClock.uncertainty,
            }),
        };
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

for (const name of ['rotavist', 'stamp', 'sample'])
    if (!options[name])
        fail(`--${name} is needed`);
const chromium = findChromium();
if (!chromium)
    fail('chromium is not installed (tools/install-deps.sh installs it)');
let puppeteer;
try {
    puppeteer = createRequire(path.join(browserTests, 'package.json'))('puppeteer-core');
} catch {
    fail(`puppeteer-core is not in ${browserTests}/node_modules (tools/install-deps.sh installs it)`);
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rotavist-chromium-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid?.() === 0)
    args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true });
try {
    for (const source of options.sources.split(','))
        console.log(JSON.stringify(await measure(browser, source)));
} finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
}
