// The viewer's own shift selection: the list the control's selection would show, fetched for
// this viewer; choosing tells the server which scene to show, nothing else.
import { text } from './texts.mjs';

const kFieldSeparator = ' · ';

export class Picker {
    // choose({key} | {archive}) is called with the entry picked.
    constructor(root, choose) {
        this.root = root;
        this.choose = choose;
        this.list = root.querySelector('#picker-list');
        this.ok = root.querySelector('#picker-ok');
        this.cursor = -1;
        this.entries = [];
        root.querySelector('#picker-cancel').onclick = () => this.close();
        this.ok.onclick = () => this.pick();
        root.addEventListener('keydown', (event) => this.key(event));
        root.addEventListener('click', (event) => {
            if (event.target === root)
                this.close();
        });
    }

    get isOpen() {
        return !this.root.hidden;
    }

    async open(address) {
        this.root.hidden = false;
        this.entries = [];
        this.cursor = -1;
        this.list.replaceChildren();
        this.root.querySelector('#picker-title').textContent = text('archive');
        this.status(text('loading'));
        let reply;
        try {
            const response = await fetch(address, { headers: { Accept: 'application/json' } });
            if (!response.ok)
                throw new Error(`${response.status}`);
            reply = await response.json();
        } catch {
            this.status(text('connectionLost'));
            return;
        }
        if (!this.isOpen)
            return;
        this.show(reply);
    }

    show(reply) {
        const rtl = reply.direction === 'rtl';
        this.root.querySelector('.picker').dir = rtl ? 'rtl' : 'ltr';
        const texts = reply.texts ?? {};
        this.root.querySelector('#picker-cancel').textContent = texts.cancel ?? text('cancel');
        this.ok.textContent = texts.ok ?? text('ok');
        this.root.querySelector('#picker-title').textContent = reply.title ?? text('archive');
        this.entries = Array.isArray(reply.entries) ? reply.entries : [];
        this.list.replaceChildren(...this.entries.map((entry, i) => this.row(entry, i)));
        this.status(this.entries.length === 0 ? (texts.noShifts ?? text('noShifts')) : (reply.status ?? ''));
        this.move(this.entries.findIndex((entry) => !entry.unreadable));
        this.list.focus();
    }

    row(entry, index) {
        const item = document.createElement('li');
        item.role = 'option';
        item.dataset.index = String(index);
        const label = document.createElement('span');
        label.className = 'label';
        label.dir = 'auto';
        label.textContent = entry.label ?? [entry.date, entry.times].filter(Boolean).join(kFieldSeparator);
        item.append(label);
        if (entry.unreadable) {
            item.classList.add('unreadable');
            item.setAttribute('aria-disabled', 'true');
            const reason = document.createElement('span');
            reason.className = 'reason';
            reason.textContent = entry.unreadable;
            item.append(reason);
        }
        item.onclick = () => this.move(index);
        item.ondblclick = () => {
            this.move(index);
            this.pick();
        };
        return item;
    }

    move(index) {
        if (index < 0 || index >= this.entries.length || this.entries[index].unreadable)
            return;
        this.cursor = index;
        for (const item of this.list.children)
            item.setAttribute('aria-selected', String(Number(item.dataset.index) === index));
        this.list.children[index]?.scrollIntoView({ block: 'nearest' });
        this.ok.disabled = false;
    }

    key(event) {
        if (event.key === 'Escape') {
            event.preventDefault();
            this.close();
        } else if (event.key === 'Enter') {
            event.preventDefault();
            this.pick();
        } else if (event.key === 'Home' || event.key === 'End') {
            event.preventDefault();
            const readable = this.entries.map((entry, i) => (entry.unreadable ? -1 : i)).filter((i) => i >= 0);
            if (readable.length > 0)
                this.move(event.key === 'Home' ? readable[0] : readable[readable.length - 1]);
        } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
            event.preventDefault();
            const step = event.key === 'ArrowDown' ? 1 : -1;
            for (let i = this.cursor + step; i >= 0 && i < this.entries.length; i += step)
                if (!this.entries[i].unreadable) {
                    this.move(i);
                    break;
                }
        }
    }

    pick() {
        const entry = this.entries[this.cursor];
        if (!entry || entry.unreadable)
            return;
        this.close();
        if (entry.archive)
            this.choose({ archive: entry.archive });
        else if (entry.key !== null && entry.key !== undefined)
            this.choose({ shift: entry.key });
    }

    status(message) {
        this.root.querySelector('#picker-status').textContent = message;
    }

    close() {
        this.root.hidden = true;
        this.ok.disabled = true;
    }
}
