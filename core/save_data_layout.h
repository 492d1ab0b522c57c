#pragma once
// The field order of the binary player record: the mandatory part, then groups A to K. One
// list serves the packer and the reader, so the two cannot drift apart. IO provides Bool, Int,
// Float, Text, Stars and Ints for the field kinds.
#include "core/save_data.h"

inline constexpr int kSaveDataGroupCount = 11;  // A to K

template <class Data, class IO>
void VisitSaveDataMandatory(Data& d, IO& io) {
  io.Bool(d.isPlaying);
  io.Int(d.level);
  io.Int(d.starcounts);
  io.Int(d.allstarcounts);
  io.Int(d.ballCounts);
  io.Int(d.itemCounts);
  io.Int(d.jewelCounts);
  io.Stars(d.mapstars);
  io.Int(d.deletelinecount);
  io.Int(d.lineupcount);
  io.Int(d.moveballcount);
  io.Bool(d.adfreebuy);
  io.Bool(d.gamestart);
  io.Bool(d.lastgooglelogin);
  io.Int(d.adcount);
  io.Bool(d.startpackbuy);
  io.Int(d.reviewcount);
  io.Int(d.missile2count);
  io.Int(d.missile3count);
  io.Int(d.missile4count);
  io.Int(d.missile5count);
  io.Int(d.missile6count);
  io.Bool(d.todayattendancebonus);
  io.Bool(d.firstAttendance);
  io.Int(d._100ballbestscore);
  io.Bool(d.seereview);
  io.Int(d.classicbestscore);
  io.Bool(d.notipush_on1);
  io.Bool(d.notipush_on2);
  io.Int(d.noti_1);
  io.Text(d.noti_1_time);
  io.Int(d.noti_2);
  io.Text(d.noti_2_time);
  io.Text(d.todayattendancebonustime);
  io.Int(d.use_millile_1);
  io.Bool(d.shop_millile_1);
  io.Bool(d.shop_millile_2);
  io.Bool(d.shop_millile_3);
  io.Bool(d.shop_millile_4);
  io.Bool(d.shop_millile_11);
  io.Bool(d.shop_millile_12);
  io.Bool(d.shop_millile_13);
  io.Bool(d.shop_millile_14);
  io.Bool(d.shop_millile_21);
  io.Bool(d.shop_millile_22);
  io.Bool(d.shop_millile_23);
  io.Bool(d.shop_millile_24);
  io.Bool(d.shop_millile_31);
  io.Bool(d.shop_millile_32);
  io.Bool(d.shop_millile_33);
  io.Bool(d.shop_millile_34);
  io.Bool(d.shop_millile_41);
  io.Bool(d.shop_millile_42);
  io.Bool(d.shop_millile_43);
  io.Bool(d.shop_millile_44);
  io.Bool(d.shop_millile_51);
  io.Bool(d.shop_millile_52);
  io.Bool(d.shop_millile_53);
  io.Bool(d.shop_millile_54);
  io.Int(d.starcounts_mode);
  io.Int(d.adcount_fail);
  io.Int(d.adcount_goout);
  io.Text(d.lastlanguage);
  io.Text(d.language_device);
  io.Bool(d.notipush_on3);
  io.Bool(d.notipush_on4);
  io.Bool(d.notipush_on5);
  io.Int(d.noti_3);
  io.Text(d.noti_3_time);
  io.Int(d.noti_4);
  io.Text(d.noti_4_time);
  io.Int(d.noti_5);
  io.Text(d.noti_5_time);
  io.Int(d.adcount_new);
  io.Int(d.adcount_new_mode);
  io.Int(d.adcount_pretry);
  io.Int(d.RewardBridge_ADCount);
  io.Int(d.RewardBridge_RBPoint);
  io.Int(d.RewardBridge_RBPoint_accrue);
  io.Bool(d.RewardBridge_Login);
  io.Bool(d.shopeventOn);
  io.Text(d.shopeventtime);
  io.Bool(d.shopevent_check1);
  io.Bool(d.shopevent_check2);
  io.Bool(d.shopevent_check3);
  io.Bool(d.shopevent_check4);
  io.Bool(d.shopevent_check5);
  io.Bool(d.shopevent_check6);
  io.Bool(d.shopevent_check7);
  io.Bool(d.shopevent_check8);
  io.Bool(d.shopevent_check9);
  io.Bool(d.shopevent_check10);
  io.Bool(d.shopevent_check11);
  io.Bool(d.shopevent_check12);
  io.Bool(d.shopevent_check13);
  io.Bool(d.shopevent_check14);
  io.Bool(d.shopevent_check15);
  io.Bool(d.shopevent_check16);
  io.Bool(d.shopevent_check17);
  io.Bool(d.shopevent_check18);
  io.Bool(d.shopevent_check19);
  io.Bool(d.shopevent_check20);
  io.Bool(d.notipush_on6);
  io.Bool(d.notipush_on7);
  io.Bool(d.notipush_on8);
  io.Bool(d.notipush_on9);
  io.Bool(d.notipush_on10);
  io.Int(d.noti_6);
  io.Text(d.noti_6_time);
  io.Int(d.noti_7);
  io.Text(d.noti_7_time);
  io.Int(d.noti_8);
  io.Text(d.noti_8_time);
  io.Int(d.noti_9);
  io.Text(d.noti_9_time);
  io.Int(d.noti_10);
  io.Text(d.noti_10_time);
  io.Bool(d.RewardBridge_InOn);
  io.Bool(d.notipush_on11);
  io.Bool(d.notipush_on12);
  io.Bool(d.notipush_on13);
  io.Int(d.noti_11);
  io.Text(d.noti_11_time);
  io.Int(d.noti_12);
  io.Text(d.noti_12_time);
  io.Int(d.noti_13);
  io.Text(d.noti_13_time);
  io.Int(d.earlystagecount);
  io.Bool(d.rewardbridge_check1);
  io.Bool(d.rewardbridge_check2);
  io.Bool(d.rewardbridge_check3);
  io.Bool(d.rewardbridge_check4);
  io.Bool(d.rewardbridge_check5);
  io.Bool(d.rewardbridge_check6);
  io.Bool(d.rewardbridge_check7);
  io.Bool(d.rewardbridge_check8);
}

template <class Data, class IO>
void VisitSaveDataGroup(int group, Data& d, IO& io) {
  switch (group) {
    case 0:  // A
      io.Text(d.userid);
      break;
    case 1:  // B
      io.Bool(d.gdpr_agree);
      break;
    case 2:  // C
      io.Bool(d.stage_clear_10);
      io.Bool(d.stage_clear_20);
      io.Bool(d.stage_clear_30);
      io.Bool(d.stage_clear_40);
      io.Bool(d.stage_clear_50);
      io.Bool(d.stage_clear_60);
      io.Bool(d.stage_clear_70);
      io.Bool(d.stage_clear_80);
      io.Bool(d.stage_clear_90);
      io.Bool(d.stage_clear_100);
      break;
    case 3:  // D
      io.Bool(d.state_brickpass_possible);
      io.Text(d.rankingnickname);
      io.Int(d.rankflag);
      break;
    case 4:  // E
      io.Int(d.lobby_banner_click);
      break;
    case 5:  // F
      io.Text(d.RankingNicknameTime);
      break;
    case 6:  // G
      io.Bool(d.Achievement_Daily_AllClear_Success);
      io.Int(d.Achievement_Daily_AllClear_Count);
      io.Bool(d.Achievement_Daily_AllClear_Reward);
      io.Bool(d.Achievement_Daily_StageStart_Success);
      io.Int(d.Achievement_Daily_StageStart_Count);
      io.Bool(d.Achievement_Daily_StageStart_Reward);
      io.Bool(d.Achievement_Daily_ClassicStart_Success);
      io.Int(d.Achievement_Daily_ClassicStart_Count);
      io.Bool(d.Achievement_Daily_ClassicStart_Reward);
      io.Bool(d.Achievement_Daily_Ball100Start_Success);
      io.Int(d.Achievement_Daily_Ball100Start_Count);
      io.Bool(d.Achievement_Daily_Ball100Start_Reward);
      io.Bool(d.Achievement_Daily_WatchAD_Success);
      io.Int(d.Achievement_Daily_WatchAD_Count);
      io.Bool(d.Achievement_Daily_WatchAD_Reward);
      io.Bool(d.Achievement_StageClear_Success);
      io.Int(d.Achievement_StageClear_Index);
      io.Int(d.Achievement_StageClear_Count);
      io.Bool(d.Achievement_StageClear_Reward);
      io.Bool(d.Achievement_StageFail_Success);
      io.Int(d.Achievement_StageFail_Index);
      io.Int(d.Achievement_StageFail_Count);
      io.Bool(d.Achievement_StageFail_Reward);
      io.Bool(d.Achievement_CollectStar_Success);
      io.Int(d.Achievement_CollectStar_Index);
      io.Int(d.Achievement_CollectStar_Count);
      io.Bool(d.Achievement_CollectStar_Reward);
      io.Bool(d.Achievement_StageContinue_Success);
      io.Int(d.Achievement_StageContinue_Index);
      io.Int(d.Achievement_StageContinue_Count);
      io.Bool(d.Achievement_StageContinue_Reward);
      io.Bool(d.Achievement_UseItem_Success);
      io.Int(d.Achievement_UseItem_Index);
      io.Int(d.Achievement_UseItem_Count);
      io.Bool(d.Achievement_UseItem_Reward);
      break;
    case 7:  // H
      io.Int(d.RewardAD_Count);
      break;
    case 8:  // I
      io.Int(d.useRewardCounter);
      io.Int(d.useThunderCounter);
      io.Int(d.useBallCounter);
      io.Int(d.useBallADCounter);
      io.Int(d.useReturnCounter);
      io.Ints(d.purchasingList);
      break;
    case 9:  // J
      io.Bool(d.gdpr_agree_new);
      break;
    case 10:  // K
      io.Float(d.playtime);
      io.Bool(d.m_showBrickPass);
      break;
    default:
      break;
  }
}
