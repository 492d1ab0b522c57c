#pragma once
// Copies between Account and the binary and cloud records, made from the field table: every
// field with an Account member, dates as their texts. The fields with rules of their own
// (isPlaying, level, mapstars and the cloud's extra properties) are left to the caller.
#include "core/date_time.h"
#include "core/save_data.h"
#include "core/save_data_cloud.h"

class Account;

// Snapshot: Account into the record.
void CopyToRecord(const Account& a, SaveData& r);
void CopyToRecord(const Account& a, SaveData_Cloud& r);
// Apply: the record into Account; a date text that does not parse takes its date rule, with
// `now` for the rules that need it. The cloud restore leaves the NotRestored fields alone.
void CopyFromRecord(const SaveData& r, Account& a, DateTime now);
void CopyFromRecord(const SaveData_Cloud& r, Account& a, DateTime now);
