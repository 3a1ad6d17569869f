/*
 * Passes bytes from pushing threads to a reader through one string and an end flag, both guarded
 * by the mutex.
 */
#include "platform/pushed_input.h"

void PushedInput::push(std::string_view more) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        bytes.append(more);
    }
    arrival.notify_all();
}

void PushedInput::end() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ended = true;
    }
    arrival.notify_all();
}

// The last bytes and false can come from the same call.
bool PushedInput::take(std::string& into) {
    const std::lock_guard<std::mutex> lock(mutex);
    into.append(bytes);
    bytes.clear();
    return !ended;
}

bool PushedInput::arrived() {
    const std::lock_guard<std::mutex> lock(mutex);
    return ended || !bytes.empty();
}

void PushedInput::waitUntilArrived() {
    std::unique_lock<std::mutex> lock(mutex);
    // The condition also covers bytes pushed before the wait began.
    arrival.wait(lock, [this] { return ended || !bytes.empty(); });
}
