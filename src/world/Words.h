#pragma once

// The words of the world, one constant each, so that a misspelt word fails to build instead of
// getting "" back and doing nothing. Objects talk through GameObject::message: a word asks an
// object to do something, an event ("*...") tells a place that something happened, a kind is
// what getName() answers and places find objects by. The words that the item files of the data
// folder name (an interaction's word and target) are spelt here exactly as the files spell them.

namespace Word {
// Space in front of an object (both places); every object answers, with a line or an event.
inline constexpr char Interact[] = "Interact";
// A watcher that catches the player (Nurse, Doctor, TwoNurses) to the hospital player, who gets
// more drugged.
inline constexpr char Drug[] = "Drug";
// The office trap and the socket (WardScript), or an item file's word, to a watcher or the
// player, who dies.
inline constexpr char Kill[] = "Kill";
// The ward to a watcher whose sight holds the player, who chases.
inline constexpr char Alert[] = "Alert";
// WardScript, once the player is out, to every watcher, who stops chasing.
inline constexpr char UnAlert[] = "UnAlert";
// The ward on the music's tea-break cue to every watcher; the nurses walk to the coffee.
inline constexpr char TeaBreak[] = "TeaBreak";
// WardScript, when the television comes on, to the doctor and the pair of nurses, who walk to
// it.
inline constexpr char TVOn[] = "TVOn";
// WardScript, when the doctor has switched the television off, to the pair, who go back.
inline constexpr char TVOff[] = "TVOff";
// WardScript, when the television comes on, to the big doors and the office door.
inline constexpr char Open[] = "Open";
// An item file's word, and WardScript when the television comes on, to the television and the
// socket.
inline constexpr char PlugIn[] = "PlugIn";
// WardScript, when the doctor reaches the television, to the television.
inline constexpr char SwitchOff[] = "SwitchOff";
// WardScript, for a nurse at the machine, to the coffee machine; it answers Poison when
// poisoned.
inline constexpr char GetCoffee[] = "GetCoffee";
// An item file's word to the coffee machine; also the machine's answer to GetCoffee, and the
// ward's answer to a nurse's GetCoffee event.
inline constexpr char Poison[] = "Poison";
// The doctor's answer to TVOn once dead: the office door then stays shut.
inline constexpr char Dead[] = "Dead";
// The office door's answer to Open once barred.
inline constexpr char Barred[] = "Barred";
// Item files' words, to the cupboard door, the office door, the grate, the socket and the
// computer.
inline constexpr char Unlock[] = "Unlock";
inline constexpr char Bar[] = "Bar";
inline constexpr char Seal[] = "Seal";
inline constexpr char Poke[] = "Poke";
inline constexpr char LogIn[] = "LogIn";
} // namespace Word

// Events begin with '*'. The hospital acts on those that come back as replies (WardScript::act)
// and answers those that watchers announce (WardScript::message); none is ever shown.
namespace Event {
// The cupboard door on Interact or Unlock; WardScript keeps the cupboard's flag.
inline constexpr char CupboardDoorOpen[] = "*CupboardDoorOpen";
inline constexpr char CupboardDoorClose[] = "*CupboardDoorClose";
// The office door on Interact; WardScript keeps the office's flag.
inline constexpr char DoctorDoorOpen[] = "*DoctorDoorOpen";
// The office door on Interact, and the doctor back in the office; WardScript shuts the door and
// keeps the player out of the doorway.
inline constexpr char DoctorDoorClose[] = "*DoctorDoorClose";
// The big doors on Interact (and the pair of nurses' answer to TVOn); WardScript keeps the
// corridor's flag.
inline constexpr char BigDoorsOpen[] = "*BigDoorsOpen";
// The big doors on Interact, and the pair back behind them; WardScript shuts them and keeps the
// player out of the doorway.
inline constexpr char BigDoorsClose[] = "*BigDoorsClose";
// The office door on Bar and the grate on Seal; WardScript sets the office trap with both.
inline constexpr char DoctorDoorBarred[] = "*DoctorDoorBarred";
inline constexpr char GrateTaped[] = "*GrateTaped";
// The television plugged in; WardScript calls the doctor and the pair and opens the doors.
inline constexpr char TVOn[] = "*TVOn";
// The television switched off, and the doctor at the television; WardScript sends the pair back
// and switches the set off.
inline constexpr char TVOff[] = "*TVOff";
// The empty socket poked; WardScript kills the player.
inline constexpr char Electrocute[] = "*Electrocute";
// A nurse at the coffee machine; WardScript asks the machine and answers Poison or "".
inline constexpr char GetCoffee[] = "*GetCoffee";
} // namespace Event

// What getName() answers. Places, the ward's story and the item files find objects by these.
namespace Kind {
inline constexpr char Wall[] = "Wall";
inline constexpr char PresentPlayer[] = "PresentPlayer";
inline constexpr char FuturePlayer[] = "FuturePlayer";
inline constexpr char Patient[] = "Patient";
inline constexpr char Person[] = "Person";
inline constexpr char Nurse[] = "Nurse";
inline constexpr char Doctor[] = "Doctor";
inline constexpr char TwoNurses[] = "TwoNurses";
inline constexpr char BigDoors[] = "BigDoors";
inline constexpr char CoffeeMachine[] = "CoffeeMachine";
inline constexpr char Computer[] = "Computer";
inline constexpr char CupboardDoor[] = "CupboardDoor";
inline constexpr char DoctorDoor[] = "DoctorDoor";
inline constexpr char DoctorGrate[] = "DoctorGrate";
inline constexpr char NursesStation[] = "NursesStation";
inline constexpr char Socket[] = "Socket";
inline constexpr char TV[] = "TV";
inline constexpr char Coffin[] = "Coffin";
inline constexpr char Soldiers[] = "Soldiers";
} // namespace Kind

// The hospital's goals, reported to Objectives by whoever reaches one; the future counts them.
namespace Goal {
inline constexpr char KillDoctor[] = "KillDoctor";
// A nurse reports KillNurse; Objectives makes it the first or the second.
inline constexpr char KillNurse[] = "KillNurse";
inline constexpr char KillNurse1[] = "KillNurse1";
inline constexpr char KillNurse2[] = "KillNurse2";
inline constexpr char KillTwoNurses[] = "KillTwoNurses";
inline constexpr char Escape[] = "Escape";
inline constexpr char PatientsEscape[] = "PatientsEscape";
inline constexpr char UpdateRecords[] = "UpdateRecords";
} // namespace Goal

// The scenes of the future, staged one a return from the hospital; the future sends each to
// every person, who answers nothing and changes its lines.
namespace Scene {
inline constexpr char Coffin[] = "Coffin";
inline constexpr char Bloodstains[] = "Bloodstains";
inline constexpr char Soldiers[] = "Soldiers";
inline constexpr char Bloodstains2[] = "Bloodstains2";
// A peaceful return; later ones are sent as Flowers2, Flowers3, ...
inline constexpr char Flowers[] = "Flowers";
} // namespace Scene

// The names of the captions that answer the player's deeds and the ward's happenings, as the
// caption file "captions/captions.txt" of the data folder keys them. An item used on a target
// is captioned by its interaction line itself ("Seal DoctorGrate"); the names here are the rest.
// A caption's text may hold "{item}", which stands for the item the deed was done with.
namespace CaptionKey {
inline constexpr char Pickup[] = "Pickup";
inline constexpr char Throw[] = "Throw";
// A pocket key at nothing: the item is thrown only at a second press.
inline constexpr char ThrowArmed[] = "ThrowArmed";
// An item used on something it does nothing to: it stays in the pocket.
inline constexpr char NoUse[] = "NoUse";
// Item uses that would do nothing now, refused so that the item is kept.
inline constexpr char BarOpenDoor[] = "Bar DoctorDoor: open";
inline constexpr char BarBarredDoor[] = "Bar DoctorDoor: barred";
inline constexpr char SealTapedGrate[] = "Seal DoctorGrate: taped";
inline constexpr char PoisonTooLate[] = "Poison CoffeeMachine: too late";
inline constexpr char PokeTakenSocket[] = "Poke Socket: taken";
inline constexpr char LogInLoggedIn[] = "LogIn Computer: logged in";
inline constexpr char UnlockUnlocked[] = "Unlock CupboardDoor: unlocked";
inline constexpr char PlugInTVOn[] = "PlugIn TV: on";
// The office trap, as its second half is set.
inline constexpr char OfficeGrateOpen[] = "OfficeGrateOpen";
inline constexpr char OfficeDoorUnbarred[] = "OfficeDoorUnbarred";
inline constexpr char OfficeSealed[] = "OfficeSealed";
inline constexpr char OfficeEmpty[] = "OfficeEmpty";
inline constexpr char BigDoorsOpen[] = "BigDoorsOpen";
inline constexpr char TVOn[] = "TVOn";
inline constexpr char TVOff[] = "TVOff";
inline constexpr char PairComesOut[] = "PairComesOut";
inline constexpr char DoctorComesOut[] = "DoctorComesOut";
inline constexpr char DoctorKnocks[] = "DoctorKnocks";
inline constexpr char RecordsUpdated[] = "RecordsUpdated";
// The first "!" of a game, and every needle.
inline constexpr char Spotted[] = "Spotted";
inline constexpr char Needle[] = "Needle";
// Deaths: a watcher's is captioned by the goal it reports (Goal::KillNurse, ...).
inline constexpr char QuorlinDead[] = "QuorlinDead";
inline constexpr char TeaBreakSoon[] = "TeaBreakSoon";
inline constexpr char TeaBreak[] = "TeaBreak";
} // namespace CaptionKey
