// The control's messages for a scene's viewers, shown at the page's corner without blocking
// it; each goes by itself after a while or when closed.
import { text } from './texts.mjs';

const kShownMs = 15000;
const kMostShown = 4;

export function showNotice(message) {
    let box = document.getElementById('notices');
    if (!box) {
        box = document.createElement('div');
        box.id = 'notices';
        box.className = 'notices';
        box.setAttribute('aria-live', 'polite');
        box.setAttribute('aria-label', text('notice'));
        document.body.append(box);
    }
    const notice = document.createElement('div');
    notice.className = 'notice';
    const body = document.createElement('span');
    body.textContent = message;
    const close = document.createElement('button');
    close.type = 'button';
    close.textContent = '×';
    close.setAttribute('aria-label', text('close'));
    close.onclick = () => notice.remove();
    notice.append(body, close);
    box.append(notice);
    while (box.childElementCount > kMostShown)
        box.firstElementChild.remove();
    setTimeout(() => notice.remove(), kShownMs);
}
