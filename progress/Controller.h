#pragma once

// Every progression controller at once, for the start sequence and the screens.
#include "progress/Clock.h"
#include "progress/ControllerAchievement.h"
#include "progress/ControllerDaily.h"
#include "progress/ControllerInhouse.h"
#include "progress/ControllerInit.h"
#include "progress/ControllerItem.h"
#include "progress/ControllerLevel.h"
#include "progress/ControllerPass.h"
#include "progress/ControllerRank.h"
#include "progress/ControllerSetting.h"
#include "progress/ControllerShop.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressHooks.h"
