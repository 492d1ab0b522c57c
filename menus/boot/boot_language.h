#pragma once
// The interface language of a boot. Every road into the game (the boot scene, or a scene
// asked for by name on the command line) settles it here, so a new profile gets the device's
// language whichever way it started.
class Account;

// The record's language becomes the interface's (a record without one changes nothing).
void ApplyRecordLanguage(const Account& account);

// Once the record exists: a profile that lacks either language field (a new one) takes the
// device's; then the language in use is kept in the record, saved, and every label reloaded.
void SettleBootLanguage(Account& account);
