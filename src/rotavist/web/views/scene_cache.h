// The scenes of the site, one per key, shared by the viewers of that key. A scene somebody
// watches stays; of the idle ones at most `idleBound` are kept for the next viewer, and past it
// the least recently used goes (on the next loop turn, never while one of its watchers is
// being told).
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/web/views/scene_key.h"
#include "rotavist/web/views/web_scene.h"

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>

namespace rotavist::web {

class SceneCache {
public:
    using Maker = std::function<std::unique_ptr<WebScene>(const SceneKey&)>;

    SceneCache(std::size_t idleBound, platform::EventLoop& loop, Maker make);
    ~SceneCache();
    SceneCache(const SceneCache&) = delete;
    SceneCache& operator=(const SceneCache&) = delete;

    // A viewer's hold on a scene: while it lives the scene stays and tells its watcher.
    class Lease {
    public:
        Lease() = default;
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;

        WebScene* scene() const { return m_scene; }
        explicit operator bool() const { return m_scene != nullptr; }

    private:
        friend class SceneCache;
        void release();

        std::weak_ptr<SceneCache*> m_cache;
        WebScene* m_scene = nullptr;
        SceneKey m_key;
        std::uint64_t m_watcher = 0;
    };

    // The scene of the key, made when there is none, with watcher told its messages. Throws
    // what making the scene throws.
    Lease lease(const SceneKey& key, WebScene::Watcher watcher);

    std::size_t size() const { return m_slots.size(); }
    std::size_t idle() const { return m_idle.size(); }
    bool holds(const SceneKey& key) const { return m_slots.count(key) != 0; }

private:
    struct Slot {
        std::unique_ptr<WebScene> scene;
        int leases = 0;
        std::list<SceneKey>::iterator idlePlace;
    };

    void released(const SceneKey& key, std::uint64_t watcher);
    void trimLater();
    void trim();

    std::size_t m_idleBound;
    platform::EventLoop& m_loop;
    Maker m_make;
    std::map<SceneKey, Slot> m_slots;
    std::list<SceneKey> m_idle; // most recently used first
    bool m_trimPosted = false;
    std::shared_ptr<SceneCache*> m_self = std::make_shared<SceneCache*>(this);
};

} // namespace rotavist::web
