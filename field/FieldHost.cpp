#include "field/FieldHost.h"

#include "ingame/IngameData.h"

GAME_STATE FieldHost::GetState() const {
    return Data::Ingame::m_state;
}

void FieldHost::SetStateCheck() {
    Controller::Ingame::ChangeState(GAME_STATE::CHECK);
}

FieldHost& FieldHost::Default() {
    static FieldHost host;
    return host;
}
