// Debian's chromium, headless, through puppeteer-core: found on PATH or in ROTAVIST_CHROMIUM,
// with a fresh profile each time and without the sandbox only when running as root.
import fs from 'node:fs';
import path from 'node:path';
import { temporaryDir } from './temporaries.mjs';

export function findChromium() {
    const candidates = [process.env.ROTAVIST_CHROMIUM,
        ...(process.env.PATH ?? '').split(':').filter(Boolean)
            .flatMap((dir) => ['chromium', 'chromium-browser'].map((name) => path.join(dir, name)))];
    return candidates.find((candidate) => {
        if (!candidate)
            return false;
        try {
            fs.accessSync(candidate, fs.constants.X_OK);
            return fs.statSync(candidate).isFile();
        } catch {
            return false;
        }
    }) ?? null;
}

export async function loadPuppeteer() {
    try {
        return (await import('puppeteer-core')).default;
    } catch {
        return null;
    }
}

export async function launchBrowser(puppeteer, executablePath) {
    const profile = temporaryDir('chromium');
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath, args, headless: true, protocolTimeout: 30000 });
    return browser;
}
