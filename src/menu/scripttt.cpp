// More-games links: the addresses come from the game's link settings.
#include "menu/scripttt.h"

#include "menu/game_links.h"
#include "platform/engine/engine.h"

void scripttt::openGame(int slot) {
    engine().app().openUrl(GameLinks::of(engine()).moreGames[slot]);
}

void scripttt::ads1() {
    openGame(0);
}
void scripttt::ads2() {
    openGame(1);
}
void scripttt::ads3() {
    openGame(2);
}
void scripttt::ads4() {
    openGame(3);
}
