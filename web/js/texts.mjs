// The pages' texts: the server's, in the viewer's language, over the English defaults that
// web/texts.json holds, so a page says something before its first message arrives.
let defaults = {};
let current = {};

export async function loadDefaults() {
    try {
        const reply = await fetch('/assets/texts.json');
        if (reply.ok)
            defaults = await reply.json();
    } catch {
        // Without the defaults the keys show, which still tells what is meant.
    }
}

export function setTexts(texts) {
    current = texts && typeof texts === 'object' ? texts : {};
}

// The text of key with %1, %2… replaced by the arguments.
export function text(key, ...args) {
    let value = current[key] ?? defaults[key] ?? key;
    args.forEach((arg, i) => {
        value = value.split(`%${i + 1}`).join(String(arg));
    });
    return value;
}

// Every element with data-text takes its text; data-text-title its title.
export function applyTexts(root = document) {
    for (const element of root.querySelectorAll('[data-text]'))
        element.textContent = text(element.dataset.text);
    for (const element of root.querySelectorAll('[data-text-title]'))
        element.title = text(element.dataset.textTitle);
}

export function setDirection(direction, language) {
    document.documentElement.dir = direction === 'rtl' ? 'rtl' : 'ltr';
    if (language)
        document.documentElement.lang = language;
}
