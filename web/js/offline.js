// Served from a site (not opened from its folder), the page installs as an
// app (its manifest) and keeps itself for use without a network (the
// service worker, sw.js). A new version of the site, found on a visit with
// a network, waits until the page's reader takes it ("A new version is
// ready: Reload"): the page never reloads by itself, which would lose a
// running measurement.
import { fitSoon } from './layout.js';

const $ = (id) => document.getElementById(id);

// The new version waiting in `worker`: offered; taken only on the click,
// which reloads this page once the new version has taken over.
function offer(worker) {
  $('update').hidden = false;
  fitSoon(); // the offer stands above the views
  $('update-reload').onclick = () => {
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
    worker.postMessage('take-over');
  };
}

// A worker being installed: an update when a worker serves the page already.
function watch(worker) {
  worker.addEventListener('statechange', () => {
    if (worker.state === 'installed' && navigator.serviceWorker.controller !== null) {
      offer(worker);
    }
  });
}

export function start() {
  // A page from a file has no manifest (the browser could only refuse it)
  // and no service worker.
  if (location.protocol === 'file:') {
    return;
  }
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return;
  }
  navigator.serviceWorker.register('sw.js').then((registration) => {
    if (registration.waiting !== null && navigator.serviceWorker.controller !== null) {
      offer(registration.waiting);
    }
    if (registration.installing !== null) {
      watch(registration.installing);
    }
    registration.addEventListener('updatefound', () => watch(registration.installing));
  }).catch(() => {
    // Without the worker the page still runs; it only needs the network next time.
  });
}
