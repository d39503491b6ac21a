// Temporary folders made by a test file's process, removed when the process ends however its
// tests went: a line copy holds the sample's pictures, and each run would leave megabytes.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const made = [];

process.on('exit', () => {
    for (const dir of made) {
        try {
            fs.rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
        } catch {
            // What cannot be removed stays in the temporary folder.
        }
    }
});

export function temporaryDir(prefix) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), `rotavist-${prefix}-`));
    made.push(dir);
    return dir;
}
