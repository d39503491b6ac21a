// A site of the tests' own: it records what it was asked and answers by a table; its feeds
// send what the test pushes, as the real site's do, on the loop.
#pragma once

#include "rotavist/web/views/site.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace rotavist::web::testing {

// One mutex guards the table, the records and the set of feeds, because the server calls the site
// on its loop's thread while the test reads the records on its own.
class RecordingSite : public Site {
public:
    // The target must equal a key of the table; one that is not there gets a 404. The handler runs
    // before get returns and with the mutex held, so it must not call back into the site.
    void get(std::string_view target, ReplyHandler done) override {
        const std::lock_guard lock(m_mutex);
        m_gets.emplace_back(target);
        const auto found = m_replies.find(std::string(target));
        if (found == m_replies.end())
            return done(Reply{404, "text/plain", "unknown", {}});
        done(found->second);
    }

    std::unique_ptr<Feed> open(std::string_view target, Send send) override {
        const std::lock_guard lock(m_mutex);
        m_opens.emplace_back(target);
        // Only the start is compared, so /ws/known?x=1 opens a feed too. Other targets are
        // recorded and get a null feed.
        if (!std::string_view(target).starts_with("/ws/known"))
            return nullptr;
        auto feed = std::make_unique<RecordingFeed>(*this, std::move(send));
        feed->send(std::make_shared<const std::string>(R"({"type":"scene","n":0})"));
        return feed;
    }

    void answer(const std::string& target, Reply reply) {
        const std::lock_guard lock(m_mutex);
        m_replies[target] = std::move(reply);
    }
    std::vector<std::string> gets() const {
        const std::lock_guard lock(m_mutex);
        return m_gets;
    }
    std::vector<std::string> opens() const {
        const std::lock_guard lock(m_mutex);
        return m_opens;
    }
    std::vector<std::string> received() const {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }
    std::size_t openFeeds() const {
        const std::lock_guard lock(m_mutex);
        return m_feeds.size();
    }
    // Sends the message to every open feed; call it on the loop.
    void push(const std::string& message) {
        // The senders are copied under the lock and called after its release: a call that ended in
        // a feed's destructor would otherwise wait for the mutex its own thread holds.
        std::vector<Send> sends;
        {
            const std::lock_guard lock(m_mutex);
            for (auto* feed : m_feeds)
                sends.push_back(feed->send);
        }
        const auto shared = std::make_shared<const std::string>(message);
        for (auto& send : sends)
            send(shared);
    }

private:
    struct RecordingFeed : Feed {
        // Takes no lock, because open, which builds the feed, already holds the mutex and it is
        // not recursive.
        RecordingFeed(RecordingSite& site, Send send) : site(site), send(std::move(send)) {
            site.m_feeds.insert(this);
        }
        ~RecordingFeed() override {
            const std::lock_guard lock(site.m_mutex);
            site.m_feeds.erase(this);
        }
        void receive(std::string_view message) override {
            const std::lock_guard lock(site.m_mutex);
            site.m_received.emplace_back(message);
        }
        RecordingSite& site;
        Send send;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Reply> m_replies;
    std::vector<std::string> m_gets;
    std::vector<std::string> m_opens;
    std::vector<std::string> m_received;
    // Not owned: the feed belongs to whoever called open, and its destructor takes the pointer
    // out, so the site must outlive its feeds.
    std::set<RecordingFeed*> m_feeds;
};

} // namespace rotavist::web::testing
