// What the web tests and the web bench share: a static file server for the page (the browser
// refuses to run it from file://) and the headless Chromium that opens it.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

// The phone the page is opened on.
const kPhone = {
  viewport: {width: 390, height: 844},
  deviceScaleFactor: 1,
  hasTouch: true,
  isMobile: true
};

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH: scripts/setup-web installs it');
}

// Debian's chromium on PATH, headless, drawing WebGL2 through SwiftShader and, as on phones,
// playing no sound before a gesture.
const kChromiumArgs = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=user-gesture-required'
];
function launchChromium(extraArgs = []) {
  return chromium.launch({executablePath: chromiumPath(), args: [...kChromiumArgs, ...extraArgs]});
}

// The same browser with a profile kept in `folder`, as a phone's browser keeps one: the browser
// judges only such a profile installable (never a private window). Resolves to its one context.
function launchChromiumWithProfile(folder, options) {
  return chromium.launchPersistentContext(
      folder, {...options, executablePath: chromiumPath(), args: kChromiumArgs});
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a free port; resolves to {url, close, collector, network}. POSTs
// to /collect are an analytics collector: each body is kept in collector.posts with the status it
// was answered with, collector.status (200 to begin with). network.paths lists the paths asked
// for; while network.off is true every request is cut off unanswered, as with no signal, and
// counted in network.refused. network.rewrite(path, body), when set, changes what is served (a
// new build on the server).
function servePage(root) {
  const base = path.resolve(root);
  const collector = {status: 200, posts: []};
  const network = {off: false, refused: 0, paths: [], rewrite: null};
  const server = http.createServer((request, response) => {
    if (network.off) {
      ++network.refused;
      request.socket.destroy();
      return;
    }
    network.paths.push(new URL(request.url, 'http://x').pathname);
    if (request.method === 'POST' && request.url === '/collect') {
      let body = '';
      request.on('data', (chunk) => {
        body += chunk;
      });
      request.on('end', () => {
        collector.posts.push({status: collector.status, body: JSON.parse(body)});
        response.writeHead(collector.status).end();
      });
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.resolve(base, '.' + (name === '/' ? '/index.html' : name));
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(network.rewrite ? network.rewrite(name, body) : body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        collector,
        network,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

module.exports = {
  servePage,
  launchChromium,
  launchChromiumWithProfile,
  kPhone
};
