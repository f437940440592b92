
// The offline worker (its first two lines, the cache's name and the site's files, are written at build
// time): every file of the game is cached on the first visit, and served from the cache from then on.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE_NAME).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('iron-viper-raid-') && n !== CACHE_NAME).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The cache first (the address's query, such as a scripted run, does not make another page); what it
// lacks comes from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE_NAME)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(event.request)));
});
