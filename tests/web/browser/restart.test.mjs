// A server that goes away and comes back: each page says the connection is lost, connects
// again by itself and shows the whole state once more.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { browserOrSkip, openPage, sampleDir, startServe, stopCleanly, waitInPage } from './lib/support.mjs';

const browser = await browserOrSkip();
let server;

before(async () => {
    server = await startServe({ lines: [sampleDir] });
});

after(async () => {
    try {
        await stopCleanly(server);
    } finally {
        await browser.close();
    }
});

test('a server restart shows the connection lost, then the pages recover', async () => {
    const overview = await openPage(browser, `${server.origin}/`);
    const machine = await openPage(browser, `${server.origin}/machine/2`, { width: 1280, height: 1024 });
    const total = await machine.$eval('[data-name="DrehGesammt"]', (label) => label.textContent);
    // The banner's words: the line's, over the pages' English defaults.
    const lost = await overview.evaluate(async () => {
        const defaults = await fetch('/assets/texts.json').then((reply) => reply.json());
        const line = await fetch('/api/line/1/machine/2/shifts').then((reply) => reply.json());
        return { ...defaults, ...line.texts };
    });

    const port = server.port;
    await stopCleanly(server);
    for (const page of [overview, machine]) {
        await waitInPage(page, () => {
            const banner = document.getElementById('connection');
            return banner && !banner.hidden && banner.getBoundingClientRect().height > 0;
        });
        assert.equal(await page.$eval('#connection', (banner) => banner.textContent), lost.connectionLost);
    }
    // The page's state is taken away as the server gives it again, not kept from before.
    await overview.evaluate(() => document.getElementById('lines').replaceChildren());

    server = await startServe({ lines: [sampleDir], port });
    for (const page of [overview, machine])
        await waitInPage(page, () => document.getElementById('connection').hidden, undefined, 30000);
    await waitInPage(overview, () => document.querySelectorAll('.tile').length === 3);
    assert.equal(await machine.$eval('[data-name="DrehGesammt"]', (label) => label.textContent), total);
    assert.deepEqual([...overview.errors, ...machine.errors], []);
    await overview.close();
    await machine.close();
});
