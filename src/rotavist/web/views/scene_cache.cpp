/*
 * Hands out counted leases on scenes stored by key. When the last lease of a scene is released,
 * its key goes to the front of m_idle, and a trim posted to the loop later drops keys from the
 * back. Leases and posted trims reach the cache through weak pointers to m_self, so either may
 * outlive it.
 */
#include "rotavist/web/views/scene_cache.h"

namespace rotavist::web {

SceneCache::SceneCache(std::size_t idleBound, platform::EventLoop& loop, Maker make)
    : m_idleBound(idleBound), m_loop(loop), m_make(std::move(make)) {}

SceneCache::~SceneCache() {
    // Leases that outlive the cache find it gone.
    m_self.reset();
}

SceneCache::Lease::~Lease() {
    release();
}

SceneCache::Lease::Lease(Lease&& other) noexcept
    : m_cache(std::move(other.m_cache)), m_scene(other.m_scene), m_key(std::move(other.m_key)),
      m_watcher(other.m_watcher) {
    // Moving leaves a raw pointer as it was; nulled, the old lease releases nothing and the count
    // drops only once.
    other.m_scene = nullptr;
}

SceneCache::Lease& SceneCache::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        release();
        m_cache = std::move(other.m_cache);
        m_scene = other.m_scene;
        m_key = std::move(other.m_key);
        m_watcher = other.m_watcher;
        other.m_scene = nullptr;
    }
    return *this;
}

void SceneCache::Lease::release() {
    if (m_scene == nullptr)
        return;
    m_scene = nullptr;
    if (auto cache = m_cache.lock())
        (*cache)->released(m_key, m_watcher);
}

SceneCache::Lease SceneCache::lease(const SceneKey& key, WebScene::Watcher watcher) {
    auto found = m_slots.find(key);
    if (found == m_slots.end()) {
        // Made before the slot is added, so a maker that throws leaves the cache unchanged.
        auto scene = m_make(key);
        found = m_slots.emplace(key, Slot{std::move(scene), 0, m_idle.end()}).first;
    }
    Slot& slot = found->second;
    // A scene in use must not be in m_idle, or trim could destroy it under its viewers. The list's
    // end marks a slot without an idle place.
    if (slot.leases == 0 && slot.idlePlace != m_idle.end()) {
        m_idle.erase(slot.idlePlace);
        slot.idlePlace = m_idle.end();
    }
    ++slot.leases;
    Lease lease;
    lease.m_cache = m_self;
    lease.m_scene = slot.scene.get();
    lease.m_key = key;
    lease.m_watcher = slot.scene->watch(std::move(watcher));
    return lease;
}

void SceneCache::released(const SceneKey& key, std::uint64_t watcher) {
    const auto found = m_slots.find(key);
    if (found == m_slots.end())
        return;
    Slot& slot = found->second;
    slot.scene->unwatch(watcher);
    if (--slot.leases > 0)
        return;
    m_idle.push_front(key);
    slot.idlePlace = m_idle.begin();
    if (m_idle.size() > m_idleBound)
        trimLater();
}

void SceneCache::trimLater() {
    // Many releases in one turn share a single posted trim.
    if (m_trimPosted)
        return;
    m_trimPosted = true;
    m_loop.post([self = std::weak_ptr<SceneCache*>(m_self)] {
        if (auto cache = self.lock())
            (*cache)->trim();
    });
}

void SceneCache::trim() {
    m_trimPosted = false;
    // With a bound of 2 and four idle keys, the two at the back go. A key leased again since the
    // post has left the list and is spared.
    while (m_idle.size() > m_idleBound) {
        const SceneKey oldest = m_idle.back();
        m_idle.pop_back();
        m_slots.erase(oldest);
    }
}

} // namespace rotavist::web
