// Making and taking down a session.
#include "driver/session.h"

#include <new>

// The engine is null when makeSession could not allocate it. Its tables are released first, while
// the engine object that refers to them still exists.
void SessionDeleter::operator()(Session* session) const {
    if (session->engine != nullptr) {
        releaseTables(*session->engine);
        delete session->engine;
    }
    delete session;
}

SessionPtr makeSession() {
    SessionPtr session(new (std::nothrow) Session());
    if (session == nullptr) return session;
    session->engine = new (std::nothrow) SearchEngine();
    // Returning an empty pointer destroys the local session, whose deleter then finds a null
    // engine and frees only the session.
    if (session->engine == nullptr) return SessionPtr();
    SearchEngine& engine = *session->engine;
    initEngine(engine);
    engine.pollCallback = pollInput;
    // sessionOf casts this address back. It stays valid when the SessionPtr is moved, because the
    // Session itself does not move.
    engine.pollData = reinterpret_cast<intptr_t>(session.get());
    engine.output = &session->output;
    resetDriverState(session->state);
    resetTimeControl(session->timeControl);
    resetConfig(session->config);
    resetUciSession(session->uci);
    return session;
}
