// What the browser tests share: the rotavist command and the sample, copies of a line and the
// hash of its tree, `show --json`, a `rotavist serve` on a free port, a mosquitto of the test's
// own, and the reasons a test cannot run here.
import { execFile, spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { findChromium, launchBrowser, loadPuppeteer } from './browser.mjs';
import { temporaryDir } from './temporaries.mjs';

const run = promisify(execFile);
export const kSkipStatus = 77;
const kStartMs = 20000;
const kKeptOutput = 64 * 1024;

export const rotavist = process.env.ROTAVIST_COMMAND ?? 'rotavist';
export const sampleDir = process.env.ROTAVIST_SAMPLE_DIR
    ?? fileURLToPath(new URL('../../../../sample', import.meta.url));

async function hasServe() {
    try {
        await run(rotavist, ['serve', '--help'], { timeout: 10000 });
        return true;
    } catch {
        return false;
    }
}

export function mosquittoProgram() {
    return ['/usr/sbin/mosquitto', '/usr/bin/mosquitto'].find((candidate) => {
        try {
            fs.accessSync(candidate, fs.constants.X_OK);
            return true;
        } catch {
            return false;
        }
    }) ?? null;
}

// The browser, or the end of the test file with ctest's skip status and the reason.
export async function browserOrSkip({ broker = false } = {}) {
    const chromium = findChromium();
    const puppeteer = await loadPuppeteer();
    const missing = !chromium ? 'chromium is not installed (tools/install-deps.sh installs it)'
        : !puppeteer ? 'puppeteer-core is not installed (tools/install-deps.sh runs npm ci in tests/web/browser)'
            : !(await hasServe()) ? `${rotavist} has no serve command`
                : broker && !mosquittoProgram() ? 'mosquitto is not installed (tools/install-deps.sh installs it)'
                    : null;
    if (missing) {
        console.log(`SKIP: ${missing}`);
        process.exit(kSkipStatus);
    }
    return launchBrowser(puppeteer, chromium);
}

export { temporaryDir };

// A copy of the sample (or of another line) the test may change.
export function copyLine(from = sampleDir) {
    const dir = path.join(temporaryDir('line'), 'line');
    fs.cpSync(from, dir, { recursive: true, verbatimSymlinks: true });
    return dir;
}

// Names, kinds and contents of every entry below dir: any write, rename or new file changes it.
export function treeHash(dir) {
    const hash = crypto.createHash('sha256');
    const walk = (relative) => {
        const full = path.join(dir, relative);
        for (const name of fs.readdirSync(full).sort()) {
            const entry = path.join(relative, name);
            const stat = fs.lstatSync(path.join(dir, entry));
            hash.update(`${entry}\0${stat.mode}\0`);
            if (stat.isDirectory())
                walk(entry);
            else if (stat.isSymbolicLink())
                hash.update(fs.readlinkSync(path.join(dir, entry)));
            else
                hash.update(fs.readFileSync(path.join(dir, entry)));
        }
    };
    walk('.');
    return hash.digest('hex');
}

export function variables(line) {
    return JSON.parse(fs.readFileSync(path.join(line, 'variables.json'), 'utf8'));
}

export function machineCount(line) {
    return Number(variables(line)['parameter<.maschinenanzahl>']);
}

// What `rotavist show --json` shows of the line with these process variables set.
export async function showJson(line, { sets = [], actions = [], mqtt = null } = {}) {
    const args = ['show', '--json', '--line', line];
    for (const set of sets)
        args.push('--set', set);
    for (const action of actions)
        args.push('--do', action);
    if (mqtt)
        args.push('--mqtt', mqtt);
    const { stdout } = await run(rotavist, args, { timeout: 30000, maxBuffer: 16 * 1024 * 1024 });
    return JSON.parse(stdout.slice(stdout.indexOf('{')));
}

export function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

function connects(port) {
    return new Promise((resolve) => {
        const socket = net.connect({ port, host: '127.0.0.1' });
        socket.once('connect', () => {
            socket.destroy();
            resolve(true);
        });
        socket.once('error', () => resolve(false));
    });
}

// A child process whose output is kept (its last part) for the test's messages.
class Child {
    constructor(program, args) {
        this.program = program;
        this.args = args;
        this.output = '';
        this.process = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'] });
        const keep = (chunk) => {
            this.output = (this.output + chunk.toString()).slice(-kKeptOutput);
        };
        this.process.stdout.on('data', keep);
        this.process.stderr.on('data', keep);
        this.exited = new Promise((resolve) => this.process.once('exit', (code, signal) => resolve({ code, signal })));
    }

    // Until the port takes connections, the process ends (failing the test) or the time is up.
    async listening(port) {
        const deadline = Date.now() + kStartMs;
        let ended = null;
        this.exited.then((status) => {
            ended = status;
        });
        while (Date.now() < deadline) {
            if (ended)
                throw new Error(`${path.basename(this.program)} ended (${JSON.stringify(ended)}): ${this.output}`);
            if (await connects(port))
                return;
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
        throw new Error(`${path.basename(this.program)} does not listen on ${port}: ${this.output}`);
    }

    async stop() {
        if (this.process.exitCode !== null || this.process.signalCode !== null)
            return this.exited;
        this.process.kill('SIGTERM');
        const timer = setTimeout(() => this.process.kill('SIGKILL'), 10000);
        const status = await this.exited;
        clearTimeout(timer);
        return status;
    }
}

// `rotavist serve` on the lines, on a free loopback port (or the one given, for a restart).
export async function startServe({ lines, mqtt = null, port = null }) {
    const chosen = port ?? await freePort();
    const args = ['serve', '--listen', `127.0.0.1:${chosen}`];
    for (const line of lines)
        args.push('--line', line);
    if (mqtt)
        args.push('--mqtt', mqtt);
    const child = new Child(rotavist, args);
    await child.listening(chosen);
    child.port = chosen;
    child.origin = `http://127.0.0.1:${chosen}`;
    return child;
}

// Stops a server the test started; one that does not end cleanly (a sanitizer's report, a
// crash on the way out) fails the test with what it said.
export async function stopCleanly(child) {
    if (!child)
        return;
    const status = await child.stop();
    if (status.code !== 0)
        throw new Error(`${path.basename(child.program)} ended with ${JSON.stringify(status)}: ${child.output}`);
}

// A mosquitto of the test's own on a free port, anonymous, without persistence.
export async function startMosquitto() {
    const dir = temporaryDir('broker');
    const port = await freePort();
    let config = `listener ${port} 127.0.0.1\npersistence false\nallow_anonymous true\nlog_dest file ${dir}/broker.log\n`;
    // Run as root (CI), the broker would switch to its own user.
    config += `user ${os.userInfo().username}\n`;
    fs.writeFileSync(path.join(dir, 'mosquitto.conf'), config);
    const child = new Child(mosquittoProgram(), ['-c', path.join(dir, 'mosquitto.conf')]);
    await child.listening(port);
    child.port = port;
    child.url = (prefix) => `mqtt://127.0.0.1:${port}/${prefix}`;
    return child;
}

// A background rotavist command (publish), stopped by the test.
export function startRotavist(args) {
    return new Child(rotavist, args);
}

// A page of the server at the size given, its errors collected for the test's messages.
export async function openPage(browser, url, { width = 1280, height = 800, beforeLoad = null } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    if (beforeLoad)
        await beforeLoad(page);
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForSelector('body[data-ready]', { timeout: 15000 });
    return page;
}

// Until fn (run in the page) is truthy, within a bound.
export function waitInPage(page, fn, arg, timeout = 15000) {
    return page.waitForFunction(fn, { timeout, polling: 'mutation' }, arg);
}
