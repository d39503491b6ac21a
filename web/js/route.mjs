// Where the page stands: the line and machine of its address and the choices in its query.
export function machineRoute(pathname = location.pathname) {
    const match = /^\/(?:line\/(\d+)\/)?machine\/(\d+)(?:\/trend)?\/?$/.exec(pathname);
    if (!match)
        return null;
    return { line: Number(match[1] ?? 1), machine: Number(match[2]) };
}

export function queryValue(name) {
    return new URLSearchParams(location.search).get(name);
}

// Puts a choice into the address without loading the page again, so a reload keeps it.
export function rememberQuery(name, value) {
    const url = new URL(location.href);
    if (value === null || value === undefined || value === '')
        url.searchParams.delete(name);
    else
        url.searchParams.set(name, value);
    history.replaceState(null, '', url);
}

export function machinePath(line, machine) {
    return `/line/${line}/machine/${machine}`;
}

export function webSocketUrl(path, query) {
    const url = new URL(path, location.href);
    url.protocol = location.protocol === 'https:' ? 'wss:' : 'ws:';
    for (const [name, value] of Object.entries(query))
        if (value !== null && value !== undefined && value !== '')
            url.searchParams.set(name, String(value));
    return url.href;
}
