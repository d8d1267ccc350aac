/*
 * Picks the achievement identifier for the current platform and maps a ball's table size to its
 * radius.
 */
#include "data/DataRecords.h"

#include "data/DataLoad.h"

#include "tables/ConstData.h"

const std::string& AchievementGameServiceData::GetID() const {
    // Reads the flag at each call, so switching it needs no reload.
    return Data::Achievement::runningOnAndroid ? aos_id : ios_id;
}

float BallData::GetRadius(int size) {
    switch (size) {
        case 1:
            return ConstData::ballSmallRadius;
        case 3:
            return ConstData::ballLargeRadius;
        default:
            return ConstData::ballMediumRadius;
    }
}
