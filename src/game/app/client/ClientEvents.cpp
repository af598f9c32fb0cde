// What the game makes of the events of a network game. Each becomes its effects in play and a call of the running
// game package's function of the same name, which decides the scores, messages and respawn screens.

#include <algorithm>

#include "engine/frame/app/Game.h"
#include "engine/frame/media/SoundStreamManager.h"
#include "engine/frame/script/Args.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/net/MultiplayRecords.h"
#include "engine/sim/net/NetworkDevice.h"
#include "game/app/client/Client.h"
#include "game/app/client/NetworkFire.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/session/DebugTrace.h"
#include "game/career/Comms.h"
#include "game/career/Conversation.h"
#include "game/career/Log.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUDFunctions.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/sims/objects/PowerUp.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Faction.h"

namespace {

/// Keys of the texts that tell the player why a network game was left.
const char* const kNoServerAnswered = "mp_no_server_answered";
const char* const kServerFull = "mp_server_full";
const char* const kServerOfAnotherGame = "mp_server_of_another_game";
/// The same, of a join to the first server found on the local network, which has no address to name.
const char* const kNoServerAnsweredNearby = "mp_no_server_answered_nearby";
const char* const kServerFullNearby = "mp_server_full_nearby";
const char* const kServerOfAnotherGameNearby = "mp_server_of_another_game_nearby";
const char* const kServerEndedGame = "mp_server_ended_game";
const char* const kServerShutDown = "mp_server_shut_down";
const char* const kLinkLost = "mp_link_lost";
constexpr uint32_t kTraceAlways = 0;
/// Between a player's name and what a HUD message says of him.
const char* const kNameSeparator = "+ +";
const char* const kPlayerLeft = "mp_player_left";
/// What a HUD message says of the name that the server gave this player, after the name.
const char* const kPlayerNamed = "mp_player_named";
/// Keys of the score page's headings.
const char* const kScoresTitle = "mp_scores_title";
const char* const kFinalScoresTitle = "mp_final_scores_title";
const char* const kFragsHeading = "mp_frags";
const char* const kDeathsHeading = "mp_deaths";

/// What the player reads while waiting for the next life: who shot him down, or only that his ship is lost.
const char* const kShotDownBy = "mp_shot_down_by";
const char* const kShipLost = "mp_ship_lost";

/// Shown for a line that no sim sent, such as the server's own.
const char* const kNoSenderName = "***";
/// Between the sender and the text of a line in the event log.
const char* const kLogSeparator = "+ : +";

/// The identifier of the ship that the player flies, 0 without one.
uint32_t PlayerShipID() {
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    const icShip* ship = pilot ? pilot->TrueShip() : nullptr;
    return ship ? ship->ID() : 0;
}

void SayOnComms(uint32_t sender_id, const FcString& name, const FcString& text) {
    icComms* comms = icComms::Instance();
    if (!comms)
        return;
    icConversation* conversation = comms->CurrentConversation();
    if (!conversation) {
        conversation = comms->CreateConversation(0, false);
        if (!conversation)
            return;
        conversation->Begin();
    }
    conversation->Say(sender_id, name, text, false);
}

/// The request is another machine's: only a sound, from no folder above the content's, and only with streams.
void PlayRequestedSound(const FcString& request) {
    FcSoundStreamManager* streams = FcSoundStreamManager::Instance();
    if (streams && icNetworkNames::IsSoundRequest(request))
        streams->Play(FcSoundStreamManager::kSpeech, request, false, false);
}

}  // namespace

FcString icClient::ShotDownLine(const iiSim* killer, const iiSim& victim) {
    if (killer && killer->StrongRoot())
        killer = FCast<iiSim>(killer->StrongRoot());
    if (!killer || killer == &victim)
        return FcLocalisedText::String(kShipLost);
    // A player by his own name; anything else by the name the HUD gives it, and the side it flies for.
    FcString name;
    if (icNetworkNames::IsPlayerShipName(killer->Name())) {
        name = icNetworkNames::PlayerName(killer->Name());
    } else {
        name = iiHUDElement::SimDisplayName(*killer);
        if (const icFaction* faction = killer->Faction(); faction && !faction->IsNeutral())
            name += " (" + FcLocalisedText::Instance().Field(faction->Name().ToLowerCase()) + ")";
    }
    return FcLocalisedText::String(kShotDownBy) + " " + name;
}

void icClient::ForwardBroadcastMessage(const FcString& sent, uint32_t sender, eBcastMessageType type) {
    const FiSim* sim = FFind<FiSim>(ResolveProxyID(sender));
    const uint32_t sender_id = sim ? sim->ID() : 0;
    FcString name = sim ? sim->Name().Left(icNetworkNames::kMaxShownLength) : FcString();
    if (name.IsEmpty())
        name = kNoSenderName;
    // No line on the screen shows more, and the comms, the log and the prompt each keep what they show. A sound's
    // request is a name, which a cut would turn into another.
    const FcString text = sent.Left(icNetworkNames::kMaxShownLength);
    switch (type) {
        case eBcastMessageType::CommsLine: SayOnComms(sender_id, name, text); break;
        case eBcastMessageType::LogEntry:
            if (icLog* log = icLog::Instance())
                log->LogEvent(icLog::E_ScriptEvent, name + kLogSeparator + text, 0);
            break;
        case eBcastMessageType::Prompt: IHUDSetPrompt(name, text, false); break;
        case eBcastMessageType::SoundStream: PlayRequestedSound(sent); break;
        case eBcastMessageType::None: break;
    }
}

void icClient::OnEndGame(const FtScoreTable& scores, const FcString& text, bool cycling) {
    // The package's page of the final table shows these texts over the flight, in place of a PDA that was open;
    // scripts read the entries through its natives.
    icSpaceFlightScreenOverlay::CloseScreensOverFlight();
    ShowScoreTable(scores, kFinalScoresTitle);
    FcArgs args = FcArgs::Of(text, static_cast<int32_t>(cycling));
    CallScript("ClientEndGame", args);
}

void icClient::OnScores(const FtScoreTable& scores, const FcString& text) {
    ShowScoreTable(scores, kScoresTitle);
    if (std::exchange(m_scores_requested, false) && !IsGameEnded()) {
        if (FcGame* game = FcGame::Instance())
            game->AddOverlayScreen(kScoresPage);
    }
    FcArgs args = FcArgs::Of(text);
    CallScript("ClientScores", args);
}

void icClient::RequestScores() {
    if (!IsNetGame() || IsGameEnded())
        return;
    m_scores_requested = true;
    AddUserMessage(icNetworkNames::kScoresRequest, m_own_ship_id, 0, {});
}

void icClient::ShowScoreTable(const FtScoreTable& scores, const char* title) {
    FcLocalisedText& texts = FcLocalisedText::Instance();
    texts.AddField(kScoresTitleKey, FcString::Formatted("%-20s %6s %6s", FcLocalisedText::String(title).CString(),
                                                        FcLocalisedText::String(kFragsHeading).CString(),
                                                        FcLocalisedText::String(kDeathsHeading).CString()));
    auto entry = scores.begin();
    for (uint32_t row = 0; row < kScoreRows; ++row) {
        FcString line;
        if (entry != scores.end()) {
            const FcString name = icNetworkNames::ShownName(entry->Name());
            line = FcString::Formatted("%-20.20s %6d %6d", name.CString(), entry->Score(), entry->Died());
            ++entry;
        }
        texts.AddField(FcString::Formatted(kScoreRowKey, row + 1), line);
    }
}

void icClient::OnRespawn(uint32_t sim_id) {
    icPlayerPilot* pilot = icPlayerPilot::Instance();
    icShip* ship = pilot ? pilot->Ship() : nullptr;
    if (ship && ship->ID() == sim_id) {
        pilot->Reset(true);
        ship->EnableDrift(false);
    }
    FcArgs args = FcArgs::Of(sim_id);
    CallScript("ClientRespawn", args);
}

void icClient::OnNewPlayer(FiSim* sim) {
    if (const icShip* ship = FCast<icShip>(sim)) {
        // The field shows the player's name wherever the ship's is shown. A name that is not a player ship's
        // could be the key of any text, so it gets none.
        if (icNetworkNames::IsPlayerShipName(ship->Name())) {
            const FcString player = icNetworkNames::PlayerName(ship->Name()).Left(icNetworkNames::kMaxShownLength);
            FcLocalisedText::Instance().AddField(ship->Name(), player);
            m_name_fields[ship->ID()] = ship->Name().ToLowerCase();
        }
        FcArgs args = FcArgs::Of(ship->ID());
        CallScript("ClientPlayerEnter", args);
    }
    FcClient::OnNewPlayer(sim);
}

void icClient::OnPlayerLeave(FiSim* sim) {
    if (const icShip* ship = FCast<icShip>(sim)) {
        const uint32_t id = ship->ID();
        const FcString name = ship->Name();
        FcArgs args = FcArgs::Of(id);
        CallScript("ClientPlayerLeave", args);
        // The name's text stays while the ship does (see ForgetGoneShips).
    }
    FcClient::OnPlayerLeave(sim);
}

void icClient::ForgetGoneShips() {
    FcArray<uint32_t> gone;
    for (const uint32_t id : m_left_ships) {
        if (!FFind<icShip>(id))
            gone.Add(id);
    }
    for (const uint32_t id : gone)
        m_left_ships.Remove(id);

    gone.Clear();
    for (const auto& [id, key] : m_name_fields) {
        if (!FFind<icShip>(id))
            gone.Add(id);
    }
    for (const uint32_t id : gone) {
        const FcString key = m_name_fields.Get(id);
        m_name_fields.Remove(id);
        ForgetNameUnlessShown(key);
    }
}

void icClient::ForgetNameUnlessShown(const FcString& key) {
    // A player shot down is back in another ship under the same name before the wreck has gone, and this
    // machine's own player is known by the name that the server gave.
    const bool shown = std::any_of(m_name_fields.begin(), m_name_fields.end(),
                                   [&key](const auto& entry) { return entry.value == key; });
    const bool own =
        !m_given_name.IsEmpty() && key == (FcString(icNetworkNames::kPlayerNamePrefix) + m_given_name).ToLowerCase();
    if (!shown && !own)
        FcLocalisedText::Instance().RemoveField(key);
}

void icClient::ForgetPlayers() {
    for (const auto& [id, key] : m_name_fields)
        FcLocalisedText::Instance().RemoveField(key);
    m_name_fields.RemoveAll();
    m_left_ships.Clear();
}

bool icClient::IsPlayerSim(FiSim* sim) {
    const icShip* ship = FCast<icShip>(sim);
    return ship && IsOpponentShip(*ship);
}

void icClient::OnUserMessage(uint32_t type, uint32_t first_id, uint32_t second_id, const FcString& data) {
    // The game's own messages are not the package's to read.
    if (type == icNetworkNames::kPlayerLeft && first_id == 0) {
        // A player who left while waiting for his next life, with no ship to go.
        const FcString player = data.Left(icNetworkNames::kMaxShownLength);
        const FcString ship_name = FcString(icNetworkNames::kPlayerNamePrefix) + player;
        if (icNetworkNames::IsPlayerShipName(ship_name)) {
            // The log and the prompt take the name's text at once, so it need not stay.
            FcLocalisedText::Instance().AddField(ship_name, player);
            AnnounceLeave(ship_name);
            ForgetNameUnlessShown(ship_name.ToLowerCase());
        }
        return;
    }
    if (type == icNetworkNames::kPlayerLeft) {
        // Only of a ship that is here: word of any other would be kept for nothing.
        if (FFind<icShip>(first_id))
            m_left_ships.Insert(first_id);
        return;
    }
    if (type == icNetworkNames::kPlayerNamed)
        return TakeGivenName(data);
    CallScriptTask("ClientOnUserMessage", FcArgs::Of(type, first_id, second_id, data));
}

void icClient::OnSimDestruction(FiSim* sim, uint32_t last_attacker) {
    auto* victim = FCast<iiSim>(sim);
    if (!victim) {
        FcClient::OnSimDestruction(sim, last_attacker);
        return;
    }
    // The scripts called below may destroy the sim, so it is looked up again after each.
    const uint32_t id = victim->ID();
    if (last_attacker != 0)
        victim->SetLastAggressor(last_attacker);
    victim->SetSimFlag(FiSim::kDestroyLocally);
    FcClient::OnSimDestruction(victim, last_attacker);

    const uint32_t player_ship = PlayerShipID();
    if (auto* ship = FCast<icShip>(victim); ship && id != player_ship && HasLeft(*ship)) {
        AnnounceLeave(ship->Name());
        OnPlayerLeave(ship);
    } else if (ship && id == player_ship) {
        ++m_killed_count;
        if (icPlayerPilot* pilot = icPlayerPilot::Instance())
            pilot->RemoveAutopilot();
        // Before the package hears of it, so that it can say how long the wait for the next life is.
        if (icDirector* director = icDirector::Instance()) {
            const uint32_t killer = last_attacker != 0 ? last_attacker : ship->LastAggressor(false);
            director->BeginDeathView(killer, ShotDownLine(FFind<iiSim>(killer), *ship));
        }
        FcArgs none;
        CallScript("ClientPlayerKilled", none);
        if ((ship = FFind<icShip>(id)) && !ship->IsKilled())
            ship->OnKilled();
    } else if (ship) {
        if (player_ship != 0 && ship->LastAggressor(false) == player_ship) {
            ++m_player_score;
            FcArgs args = FcArgs::Of(id);
            CallScript("ClientOpponentKilled", args);
        }
        if ((ship = FFind<icShip>(id)))
            OnPlayerLeave(ship);
        if ((ship = FFind<icShip>(id)) && !ship->IsKilled() && !ship->IsSimFlagSet(FiSim::kHidden))
            ship->OnKilled();
    } else if (auto* power_up = FCast<icPowerUp>(victim); power_up && !power_up->IsSimFlagSet(FiSim::kHidden)) {
        power_up->OnKilled();
    }
    if ((victim = FFind<iiSim>(id)) && !victim->IsKilled())
        victim->Destroy();
}

bool icClient::HasLeft(const icShip& ship) {
    // The server says so before it takes the ship away; a ship shot down comes with no such word.
    return m_left_ships.Remove(ship.ID());
}

void icClient::AnnounceLeave(const FcString& ship_name) {
    // The ship's name reads as its player's through the field that its arrival added.
    FDebugTraceLevel(kTraceAlways, "%s left the game\n", icNetworkNames::ShownName(ship_name).CString());
    if (icLog* log = icLog::Instance())
        log->LogEvent(icLog::E_ScriptEvent, ship_name + kNameSeparator + kPlayerLeft, 0);
    // As long as any other prompt: an important one would stay until another replaced it.
    IHUDSetPrompt(ship_name, kPlayerLeft, false);
}

void icClient::TakeGivenName(const FcString& name) {
    const FcString ship_name = FcString(icNetworkNames::kPlayerNamePrefix) + name;
    if (!icNetworkNames::IsPlayerShipName(ship_name) || name.Length() > icNetworkNames::kMaxShownLength)
        return;
    // The next lives are announced by it too, and the ship flying now is the one the others know by it. The name
    // given before goes, so that a server that keeps renaming the player does not grow the texts.
    const FcString previous = std::exchange(m_given_name, name);
    if (!previous.IsEmpty())
        ForgetNameUnlessShown((FcString(icNetworkNames::kPlayerNamePrefix) + previous).ToLowerCase());
    FcLocalisedText::Instance().AddField(ship_name, name);
    if (icShip* ship = FFind<icShip>(m_own_ship_id))
        ship->SetName(ship_name);
    FDebugTraceLevel(kTraceAlways, "The server admitted this player as %s\n", name.CString());
    // Nowhere else would the player learn that the others see him by another name than the one he set.
    if (icLog* log = icLog::Instance())
        log->LogEvent(icLog::E_ScriptEvent, ship_name + kNameSeparator + kPlayerNamed, 0);
    IHUDSetPrompt(ship_name, kPlayerNamed, false);
}

void icClient::OnFire(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name) {
    icNetworkFire::Apply(ResolveProxyID(firer_id), weapon, ResolveProxyID(target_id), target_name);
}

icClient::sLeavingReason icClient::m_leaving_reason;

icClient::sLeavingReason icClient::LeavingReason() const {
    const FcGame* game = FcGame::Instance();
    const FcString address = game ? game->ServerAddress() : FcString();
    const auto failure = [](const FcString& text) { return sLeavingReason{text, true}; };
    // Said of the server named when the game started, or of the one found nearby.
    const auto failure_at = [&](const char* key, const char* nearby_key) {
        return failure(address.IsEmpty() ? FcLocalisedText::String(nearby_key)
                                         : FcLocalisedText::String(key) + " " + address);
    };
    // A server that answered and turned the join away is no server that fell silent, nor a link that broke.
    const FiNetworkDevice* device = FiNetworkDevice::Instance();
    switch (device ? device->JoinRefusal() : FiNetworkDevice::eRefusal::None) {
        case FiNetworkDevice::eRefusal::Full: return failure_at(kServerFull, kServerFullNearby);
        case FiNetworkDevice::eRefusal::Refused: return failure_at(kServerOfAnotherGame, kServerOfAnotherGameNearby);
        case FiNetworkDevice::eRefusal::ShutDown: return failure(FcLocalisedText::String(kServerShutDown));
        case FiNetworkDevice::eRefusal::None: break;
    }
    if (State() == eState::Joining)
        return failure_at(kNoServerAnswered, kNoServerAnsweredNearby);
    if (IsGameEnded())
        return {FcLocalisedText::String(kServerEndedGame), false};
    return failure(FcLocalisedText::String(kLinkLost));
}

void icClient::CloseScreensOverLostGame() const {
    // A game that the server ended has closed them already, for its final table.
    if (State() == eState::Playing && !IsGameEnded())
        icSpaceFlightScreenOverlay::CloseScreensOverFlight();
}

void icClient::OnDisconnect() {
    // A link that ends twice, or after a refusal, keeps the first reason.
    if (State() != eState::Disconnected && State() != eState::Rejected)
        m_leaving_reason = LeavingReason();
    CloseScreensOverLostGame();
    FcClient::OnDisconnect();
}

void icClient::OnSessionLost() {
    if (State() != eState::Disconnected && State() != eState::Rejected)
        m_leaving_reason = LeavingReason();
    CloseScreensOverLostGame();
    FcClient::OnSessionLost();
}
