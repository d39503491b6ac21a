// One WebSocket per page: it says so visibly when the server is gone and connects again with a
// growing, jittered delay; the server's first message after that is the whole state again.
import { text } from './texts.mjs';

const kFirstDelayMs = 500;
const kLongestDelayMs = 10000;

function banner() {
    let element = document.getElementById('connection');
    if (!element) {
        element = document.createElement('div');
        element.id = 'connection';
        element.className = 'connection';
        element.setAttribute('role', 'alert');
        element.hidden = true;
        document.body.append(element);
    }
    return element;
}

export function showConnectionLost(lost) {
    const element = banner();
    element.hidden = !lost;
    element.textContent = lost ? text('connectionLost') : '';
    document.body.classList.toggle('offline', lost);
}

// Opens url() and hands each parsed message to onMessage; returns send(object), which drops
// what it cannot send while the connection is down (the next whole state supersedes it).
export function connectLive(url, onMessage) {
    let socket = null;
    let delay = kFirstDelayMs;
    let timer = 0;

    const open = () => {
        timer = 0;
        const mine = new WebSocket(url());
        socket = mine;
        mine.addEventListener('open', () => {
            delay = kFirstDelayMs;
        });
        mine.addEventListener('message', (event) => {
            if (socket !== mine)
                return;
            let message;
            try {
                message = JSON.parse(event.data);
            } catch {
                return;
            }
            showConnectionLost(false);
            onMessage(message);
        });
        mine.addEventListener('close', () => {
            if (socket !== mine)
                return; // replaced by reopen
            socket = null;
            showConnectionLost(true);
            const wait = delay * (0.75 + Math.random() * 0.5);
            delay = Math.min(kLongestDelayMs, delay * 2);
            timer = setTimeout(open, wait);
        });
    };
    open();

    return {
        send(object) {
            if (socket && socket.readyState === WebSocket.OPEN)
                socket.send(JSON.stringify(object));
        },
        // A new address (another language): the current socket closes and the next opens at once.
        reopen() {
            delay = kFirstDelayMs;
            if (timer) {
                clearTimeout(timer);
                open();
            } else if (socket) {
                const old = socket;
                socket = null;
                old.close();
                open();
            }
        },
    };
}
