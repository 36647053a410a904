// Compiles every script we store without running it, so a syntax error fails the build's checks
// instead of a player's game. Arguments: .js files (checked whole) and .html files (each inline
// <script> element checked on its own, with line numbers of the page).
// Usage: node tools/check-scripts.js FILE...
"use strict";
const fs = require("fs");
const vm = require("vm");

function scriptsOf(file, text) {
    if (!file.toLowerCase().endsWith(".html")) return [{ code: text, line: 0 }];
    const found = [];
    const element = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;
    for (let m; (m = element.exec(text)) !== null; ) {
        if (/\bsrc\s*=/i.test(m[1])) continue;
        const start = m.index + m[0].indexOf(">") + 1;
        found.push({ code: m[2], line: text.slice(0, start).split("\n").length - 1 });
    }
    return found;
}

let failed = 0;
for (const file of process.argv.slice(2)) {
    const text = fs.readFileSync(file, "utf8");
    for (const { code, line } of scriptsOf(file, text)) {
        try {
            new vm.Script(code, { filename: file, lineOffset: line });
        } catch (error) {
            failed++;
            const where = (error.stack || "").split("\n")[0];
            console.error(`${where}\n${error.name}: ${error.message}`);
        }
    }
}
process.exit(failed === 0 ? 0 : 1);
