#include "engine/aplayer_registry.h"

#include <map>
#include <mutex>

namespace {

// The handle table is process-wide by nature of the C-style interface; the lock lets
// other threads hand calls to an instance's own thread.
struct EngineTable {
    std::mutex lock;
    std::map<APlayerHandle, std::shared_ptr<EngineInstance>> engines;
    // Far from small numbers, so that a stray small integer is no valid handle.
    APlayerHandle nextHandle = 0x10001;
};

EngineTable& engineTable() {
    static EngineTable table;
    return table;
}

}  // namespace

APlayerHandle registerEngine(std::shared_ptr<EngineInstance> engine) {
    if (!engine) return 0;
    EngineTable& table = engineTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const APlayerHandle handle = table.nextHandle++;
    table.engines.emplace(handle, std::move(engine));
    return handle;
}

std::shared_ptr<EngineInstance> findEngine(APlayerHandle handle) {
    if (handle == 0) return nullptr;
    EngineTable& table = engineTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.engines.find(handle);
    return found == table.engines.end() ? nullptr : found->second;
}

std::shared_ptr<EngineInstance> unregisterEngine(APlayerHandle handle) {
    if (handle == 0) return nullptr;
    EngineTable& table = engineTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.engines.find(handle);
    if (found == table.engines.end()) return nullptr;
    std::shared_ptr<EngineInstance> engine = std::move(found->second);
    table.engines.erase(found);
    return engine;
}
