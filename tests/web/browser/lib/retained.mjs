// The retained messages under a prefix of a broker, read by a small MQTT 3.1.1 client of the
// test's own: connect, subscribe, and take what arrives before the answer to a ping sent after
// the subscription's acknowledgement (the broker queues the retained messages before it).
import crypto from 'node:crypto';
import net from 'node:net';

const kTimeoutMs = 10000;

function text(value) {
    const bytes = Buffer.from(value, 'utf8');
    const length = Buffer.alloc(2);
    length.writeUInt16BE(bytes.length);
    return Buffer.concat([length, bytes]);
}

function packet(type, body) {
    const length = [];
    let rest = body.length;
    do {
        let byte = rest % 128;
        rest = Math.floor(rest / 128);
        if (rest > 0)
            byte |= 0x80;
        length.push(byte);
    } while (rest > 0);
    return Buffer.concat([Buffer.from([type, ...length]), body]);
}

// Each packet of the stream as {type, flags, body}; null until a whole one has arrived.
function nextPacket(buffer) {
    let multiplier = 1, length = 0, i = 1;
    for (;; ++i) {
        if (i >= buffer.length)
            return null;
        length += (buffer[i] & 0x7f) * multiplier;
        multiplier *= 128;
        if ((buffer[i] & 0x80) === 0)
            break;
    }
    const end = i + 1 + length;
    if (buffer.length < end)
        return null;
    return { type: buffer[0] >> 4, flags: buffer[0] & 0x0f, body: buffer.subarray(i + 1, end), end };
}

// topic → sha256 of its payload, for every retained message under prefix/#.
export function retainedMessages(port, prefix) {
    return new Promise((resolve, reject) => {
        const socket = net.connect({ port, host: '127.0.0.1' });
        const retained = new Map();
        let buffer = Buffer.alloc(0);
        const timer = setTimeout(() => {
            socket.destroy();
            reject(new Error('the broker did not answer'));
        }, kTimeoutMs);
        const finish = (error) => {
            clearTimeout(timer);
            socket.destroy();
            if (error)
                reject(error);
            else
                resolve(retained);
        };
        socket.once('error', finish);
        socket.once('connect', () => {
            const clientId = `rotavist-test-${process.pid}-${Date.now()}`;
            socket.write(packet(0x10, Buffer.concat([text('MQTT'), Buffer.from([4, 0x02, 0, 60]), text(clientId)])));
        });
        socket.on('data', (chunk) => {
            buffer = Buffer.concat([buffer, chunk]);
            for (let next = nextPacket(buffer); next; next = nextPacket(buffer)) {
                buffer = buffer.subarray(next.end);
                if (next.type === 2) { // CONNACK
                    if (next.body[1] !== 0)
                        return finish(new Error(`the broker refused the connection (${next.body[1]})`));
                    socket.write(packet(0x82, Buffer.concat([Buffer.from([0, 1]), text(`${prefix}/#`), Buffer.from([0])])));
                } else if (next.type === 9) { // SUBACK
                    socket.write(Buffer.from([0xc0, 0]));
                } else if (next.type === 3) { // PUBLISH
                    const topicLength = next.body.readUInt16BE(0);
                    const topic = next.body.subarray(2, 2 + topicLength).toString('utf8');
                    const qos = (next.flags >> 1) & 3;
                    const payload = next.body.subarray(2 + topicLength + (qos > 0 ? 2 : 0));
                    if (next.flags & 1)
                        retained.set(topic, crypto.createHash('sha256').update(payload).digest('hex'));
                } else if (next.type === 13) { // PINGRESP
                    return finish();
                }
            }
        });
    });
}
