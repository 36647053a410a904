// SPDX-License-Identifier: MIT
// Compiles every script we store without running it, so a syntax error fails the build's checks
// instead of a player's game. Arguments:
//   .js            checked whole;
//   .html          each inline <script> element, each on... handler attribute and each
//                  javascript: address checked on its own, with line numbers of the page;
//   .gresource.xml a bundle list from the build: every .js and .html file the bundle stores, as
//                  above, so that what is checked follows what the program carries.
// A file named twice is checked once.
// Usage: node tools/check-scripts.js FILE...
"use strict";
const fs = require("fs");
const path = require("path");
const vm = require("vm");

// The number of line ends before offset.
function lineAt(text, offset) {
    return text.slice(0, offset).split("\n").length - 1;
}

// Attribute values (and the bundle lists' text) hold character references.
function decodeEntities(value) {
    const named = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'" };
    return value.replace(/&(#x[0-9a-f]+|#[0-9]+|[a-z]+);/gi, (whole, name) => {
        if (name[0] === "#") {
            const hex = name[1] === "x" || name[1] === "X";
            const code = parseInt(name.slice(hex ? 2 : 1), hex ? 16 : 10);
            return code <= 0x10ffff ? String.fromCodePoint(code) : whole;
        }
        return named[name.toLowerCase()] ?? whole;
    });
}

// The scripts of a page: { code, line, handler } where line counts the line ends before the code
// and handler names the attribute that holds it, if one does.
function scriptsOfPage(text) {
    const found = [];
    const element = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;
    // Script bodies blanked (line ends kept), so only real tags are searched for attributes.
    let markup = text;
    for (let m; (m = element.exec(text)) !== null; ) {
        const start = m.index + m[0].indexOf(">") + 1;
        if (!/\bsrc\s*=/i.test(m[1])) {
            found.push({ code: m[2], line: lineAt(text, start), handler: null });
        }
        const blank = m[2].replace(/[^\n]/g, " ");
        markup = markup.slice(0, start) + blank + markup.slice(start + m[2].length);
    }
    const tag = /<[a-z][^\s\/>]*((?:\s+[^\s=>]+(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s>]+))?)*)\s*\/?>/gi;
    const attribute = /([^\s=>]+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))?/g;
    for (let t; (t = tag.exec(markup)) !== null; ) {
        const attributesAt = t.index + t[0].indexOf(t[1]);
        attribute.lastIndex = 0;
        for (let a; (a = attribute.exec(t[1])) !== null; ) {
            if (a[2] === undefined) continue;
            const quoted = a[2][0] === '"' || a[2][0] === "'";
            const raw = quoted ? a[2].slice(1, -1) : a[2];
            const valueAt = attributesAt + a.index + a[0].length - a[2].length + (quoted ? 1 : 0);
            const value = decodeEntities(raw);
            const name = a[1].toLowerCase();
            if (/^on[a-z]+$/.test(name)) {
                found.push({ code: value, line: lineAt(markup, valueAt), handler: name });
            } else if ((name === "href" || name === "src") && /^\s*javascript:/i.test(value)) {
                const code = value.replace(/^\s*javascript:/i, "");
                found.push({ code, line: lineAt(markup, valueAt), handler: null });
            }
        }
    }
    return found;
}

// The .js and .html files a GLib resource bundle list names, as absolute paths.
function storedFiles(listFile, text) {
    const files = [];
    const entry = /<file\b[^>]*>([^<]*)<\/file\s*>/gi;
    for (let m; (m = entry.exec(text)) !== null; ) {
        const file = path.resolve(path.dirname(listFile), decodeEntities(m[1].trim()));
        if (/\.(js|html)$/i.test(file)) files.push(file);
    }
    return files;
}

let failed = 0;
const seen = new Set();

function check(file) {
    const key = path.resolve(file);
    if (seen.has(key)) return;
    seen.add(key);
    let text;
    try {
        text = fs.readFileSync(file, "utf8");
    } catch (error) {
        failed++;
        console.error(`${file}: ${error.message}`);
        return;
    }
    const lower = file.toLowerCase();
    if (lower.endsWith(".gresource.xml")) {
        storedFiles(file, text).forEach(check);
        return;
    }
    const scripts = lower.endsWith(".html") ? scriptsOfPage(text) : [{ code: text, line: 0 }];
    for (const { code, line, handler } of scripts) {
        // A handler attribute is the body of a function of the event, as the engine compiles it;
        // an error in it is told at the attribute's line, wherever the wrapping made it surface.
        const source = handler ? `(function (event) {\n${code}\n})` : code;
        try {
            new vm.Script(source, { filename: file, lineOffset: line });
        } catch (error) {
            failed++;
            const where = handler
                ? `${file}:${line + 1} (${handler} attribute)`
                : (error.stack || "").split("\n")[0];
            console.error(`${where}\n${error.name}: ${error.message}`);
        }
    }
}

process.argv.slice(2).forEach(check);
process.exit(failed === 0 ? 0 : 1);
