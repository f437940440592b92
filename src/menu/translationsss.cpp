// Carrier: drops a figure every half second from 0.1 s until 4 s after its start, flying on at 10 units/s.
#include "menu/translationsss.h"

#include "platform/engine/engine.h"

void translationsss::start() {
    oneee = false;
    invoke("paraaa", 0.1f, &translationsss::paraaa);
    invoke("paraaabool", 4.0f, &translationsss::paraaabool);
}

void translationsss::paraaa() {
    if (!oneee && paratropers && pointzz) {
        const engine::Transform& drop = pointzz->transform();
        engine().instantiate(*paratropers, drop.position(), drop.rotation());
    }
    invoke("paraaa", 0.5f, &translationsss::paraaa);
}

void translationsss::paraaabool() {
    oneee = true;
}

void translationsss::update() {
    transform().translateLocal({10.0f * engine().time().deltaTime, 0, 0});
}
