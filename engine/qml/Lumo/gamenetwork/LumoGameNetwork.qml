import QtQuick 2.15
import Lumo 1.0
import "../scripts/gamenetwork/LumoGameNetworkLogic.js" as Logic
import "../scripts/gamenetwork/OfflineHandler.js" as OfflineHandler

// The game network as the game sees it: the player, their scores and achievements, the leaderboards,
// and the persistent queue of writes that wait for a connection. The service's address, the game's
// number and its secret come from the game's configuration (its "gameNetwork" entry) or the
// environment (GameNetworkSettings); they are never written to the log.
Item {
    id: gn

    property var _configured: typeof system !== "undefined" && system ? system.getConfigValue("gameNetwork") : undefined
    property alias gameId: api.gameId
    property alias secret: api.password
    property string hostingUrl: GameNetworkSettings.value("hostingUrl", _configured && _configured.hostingUrl ? _configured.hostingUrl : "")
    readonly property string url: api.url
    readonly property bool authenticated: api.authenticated
    property bool initialized: false
    property bool autoLogin: true
    readonly property bool waitingForResponse: api.waitingForResponse
    property alias pauseRequests: api.pauseRequests
    readonly property bool connectionError: api.connectionError
    readonly property bool userInitiallyInSync: userScoresInitiallySynced && userAchievementsInitiallySynced
                                                && !api.waitingForResponse && offlineSendingQueue.length === 0
    property string currentActiveLeaderboard: "defaultLeaderboard"
    property var userScores: ({})
    readonly property int userHighscoreForCurrentActiveLeaderboard:
        userScores && userScores[currentActiveLeaderboard] && userScores[currentActiveLeaderboard].value > 0
        ? userScores[currentActiveLeaderboard].value : 0
    property bool userScoresInitiallySynced: false
    property bool userAchievementsInitiallySynced: false
    property list<QtObject> achievements
    property list<QtObject> leaderboards
    property var userAchievements
    property var gameNetworkView
    property var profileView
    property var gameCenterItem
    property var facebookItem
    property int errorReportingLevel: typeof system !== "undefined" && system && system.debugBuild ? 2 : 1
    property int defaultPerPageCount: 30
    property bool clearOfflineSendingQueueAtStartup: false
    property bool clearAllUserDataAtStartup: false
    property bool autoLoginFacebook: true
    property bool askForWritePermissionsAtFacebookConnect: true
    property bool askForWritePermissionsAtScoreOrAchievementSubmit: true
    readonly property string userName: gnUser.name
    readonly property string facebookId: gnUser.facebookId
    readonly property string facebookToken: gnUser.facebookToken
    readonly property bool facebookTokenValid: gnUser.facebookTokenValid
    property string facebookConnectionState: "facebookNotConnected"

    property var friends: []
    property var challenges: ({})
    // Last get_scores answer per leaderboard, friends flag and time limit.
    property var leaderboardPaging: ({})
    // Writes waiting for their success answer, stored under "offlineSendingQueue".
    property var offlineSendingQueue: []

    property alias user: gnUser
    property alias api: api
    property alias localStorage: gnStorage
    property bool _loginPending: false
    property bool _progressRequested: false

    signal userAuthenticated
    signal userIdChangedOrAboutToChange
    signal newHighscore(string leaderboard, int highscore)
    signal newHighscoreAfterServerApproval(string leaderboard, int highscore)
    signal userScoreInSync(string leaderboard, var score)
    signal achievementUnlocked(string key)
    signal achievementUnlockedAfterServerApproval(string key)
    signal challengeCreated(var challengeData)
    signal challengeWithScoreSubmitted(var challengeData)
    signal challengeAccepted(var challengeData)
    signal challengeCompleted(var challengeData)
    signal clearAllStoragesLocally
    signal clearAllStorages
    signal synchAllStorages
    signal disconnectFacebookUserSuccessfullyFinished
    signal deleteFacebookDataSuccessfullyFinished
    signal facebookSuccessfullyConnected
    signal facebookSuccessfullyDisconnected
    signal facebookConnectionError(var error)
    signal error(var errorData)
    // A leaderboard page arrived (for the view).
    signal leaderboardScoresReceived(string leaderboard, bool friendsOnly, int timeLimit, var data)

    User {
        id: gnUser
    }

    GameNetworkLocalStorage {
        id: gnStorage
    }

    LumoGameNetworkAPI {
        id: api
        gameId: GameNetworkSettings.value("gameId", gn._configured && gn._configured.gameId ? gn._configured.gameId : 0)
        password: GameNetworkSettings.value("secret", gn._configured && gn._configured.secret ? gn._configured.secret : "")
        hostingUrl: gn.hostingUrl
        onAnswerReceived: function (request, answer) {
            Logic.handleAnswer(gn, request, answer)
        }
        onErrorOccurred: function (errorData) {
            if (errorData.code === 1 && errorData.serverRequest && errorData.serverRequest.action === "login")
                gn._loginPending = false
            gn.handleError(errorData)
        }
        onAuthenticatedChanged: {
            if (authenticated)
                Logic.becameAuthenticated(gn)
        }
        onConnectionErrorChanged: {
            if (!connectionError && authenticated)
                gn.sendOfflineRequests()
        }
        onTimestampChanged: {
            gnUser.timestamp = timestamp
            if (gn.initialized)
                Logic.storeUser(gn)
        }
    }

    onUserAchievementsChanged: Logic.copyProgressIntoDefinitions(gn)
    onGameNetworkViewChanged: {
        if (gameNetworkView && ("gameNetworkItem" in gameNetworkView) && !gameNetworkView.gameNetworkItem)
            gameNetworkView.gameNetworkItem = gn
    }

    Component.onCompleted: Logic.start(gn)
    Component.onDestruction: OfflineHandler.store(gn)

    Connections {
        target: typeof rootGameWindow !== "undefined" ? rootGameWindow : null
        ignoreUnknownSignals: true
        function onApplicationResumed() {
            if (!gn.authenticated)
                gn.authenticateLocalPlayer()
        }
    }

    function platformName() {
        if (typeof system === "undefined" || !system)
            return "Unknown Platform"
        var names = {}
        names[System.IOS] = "iOS"
        names[System.Android] = "Android"
        names[System.Mac] = "Mac"
        names[System.Windows] = "Windows"
        names[System.Symbian] = "Symbian"
        names[System.Meego] = "Meego"
        names[System.Linux] = "Linux"
        names[System.BlackBerry] = "BlackBerry"
        var name = names[system.platform]
        return name ? name : "Unknown Platform"
    }

    function handleError(errorData) {
        // The signal carries no request: requests hold tokens and ids.
        error({"code": errorData.code, "errorType": errorData.errorType, "message": errorData.message,
               "serverCode": errorData.serverCode,
               "action": errorData.serverRequest ? errorData.serverRequest.action : undefined,
               "firstTimeConnectionErrorOccured": errorData.firstTimeConnectionErrorOccured})
        OfflineHandler.handleError(gn, errorData)
    }

    // A write is stored in the offline queue before it is sent and leaves it with its success answer,
    // so no write is lost when the game ends while it is on its way.
    function sendWriteRequest(request) {
        if (!request._requestId)
            request._requestId = GameNetworkSettings.randomId()
        if (OfflineHandler.keep(gn, request))
            OfflineHandler.store(gn)
        OfflineHandler.sendPending(gn)
    }

    function sendOfflineRequests() {
        OfflineHandler.sendAll(gn)
    }

    function acknowledgeOfflineRequest(request) {
        OfflineHandler.acknowledge(gn, request)
    }

    function leaderboardKeys() {
        var keys = [currentActiveLeaderboard]
        for (var i = 0; i < leaderboards.length; ++i) {
            if (keys.indexOf(leaderboards[i].key) === -1)
                keys.push(leaderboards[i].key)
        }
        return keys
    }

    function achievementByKey(key) {
        for (var i = 0; i < achievements.length; ++i) {
            if (achievements[i].key === key)
                return achievements[i]
        }
        return null
    }

    // Sends save_achievement for each definition the service does not have or has in another form.
    function saveChangedAchievementDefinitions() {
        var list = Array.isArray(userAchievements) ? userAchievements : []
        for (var i = 0; i < achievements.length; ++i) {
            var mine = achievements[i].generateServerRequestObject()
            var theirs = null
            for (var j = 0; j < list.length; ++j) {
                if (list[j].achievement && list[j].achievement.key === mine.key)
                    theirs = list[j].achievement
            }
            if (!theirs || theirs.target !== mine.target || theirs.points !== mine.points || theirs.name !== mine.name
                    || theirs.description !== mine.description || theirs.icon !== mine.icon) {
                var request = mine
                request.action = "save_achievement"
                api.sendRequest(request)
            }
        }
    }

    function reportScore(score, leaderboard, challengeIdArray, sortOrder, data, useForFacebook) {
        Logic.reportScore(gn, score, leaderboard, challengeIdArray, sortOrder, data, useForFacebook, false)
    }

    function reportRelativeScore(score, leaderboard, challengeIdArray, data) {
        Logic.reportScore(gn, score, leaderboard, challengeIdArray, undefined, data, true, true)
    }

    function unlockAchievement(key, bannerVisible) {
        var definition = achievementByKey(key)
        if (!definition) {
            console.debug("ERROR: LumoGameNetwork: no achievement with the key " + key)
            return
        }
        Logic.incrementAchievement(gn, key, definition.target, bannerVisible)
    }

    function incrementAchievement(key, amount, bannerVisible) {
        Logic.incrementAchievement(gn, key, amount, bannerVisible)
    }

    function authenticateLocalPlayer(forcedLogin) {
        Logic.authenticateLocalPlayer(gn, forcedLogin === true)
    }

    function sync() {
        if (!authenticated) {
            authenticateLocalPlayer()
            return
        }
        api.sendRequest({"action": "get_user_scores", "keys": leaderboardKeys()})
        api.sendRequest({"action": "get_achievement_progress"})
        sendOfflineRequests()
    }

    function updateUserName(name) {
        if (!Logic.isAcceptableUserName(name))
            return false
        gnUser.name = name
        Logic.storeUser(gn)
        sendWriteRequest({"action": "update_user", "screen_name": name, "picture_id": gnUser.profileImageId})
        return true
    }

    // Asks for one page of a leaderboard; timeLimit in hours (0 all time, 168 week, 24 day).
    function getLeaderboardScores(leaderboard, timeLimit, friendsOnly) {
        var key = leaderboard ? leaderboard : currentActiveLeaderboard
        var last = leaderboardPaging[Logic.pagingKey(key, friendsOnly === true, timeLimit || 0)]
        api.sendRequest({"action": "get_scores", "key": key, "friends_only": friendsOnly === true,
                         "time_limit": timeLimit || 0, "page": last && last.page ? last.page : 1,
                         "per_page": last && last.per_page ? last.per_page : defaultPerPageCount,
                         "sort_order": sortOrderOf(key)})
    }

    // "Load more": the same list with 30 more entries on one page.
    function loadMore(leaderboard, timeLimit, friendsOnly) {
        var key = leaderboard ? leaderboard : currentActiveLeaderboard
        var last = leaderboardPaging[Logic.pagingKey(key, friendsOnly === true, timeLimit || 0)]
        var perPage = (last && last.per_page ? last.per_page : defaultPerPageCount) + 30
        api.sendRequest({"action": "get_scores", "key": key, "friends_only": friendsOnly === true,
                         "time_limit": timeLimit || 0, "per_page": perPage, "sort_order": sortOrderOf(key)})
    }

    function sortOrderOf(key) {
        for (var i = 0; i < leaderboards.length; ++i) {
            if (leaderboards[i].key === key)
                return leaderboards[i].sortOrder
        }
        return "highest_is_best"
    }

    function showLeaderboard(leaderboard, timeFrame, showImmediately) {
        if (leaderboard)
            currentActiveLeaderboard = leaderboard
        if (gameNetworkView)
            gameNetworkView.showLeaderboard(currentActiveLeaderboard, timeFrame)
    }

    function showAchievements() {
        if (gameNetworkView)
            gameNetworkView.showPage("achievements")
    }

    function showFriendList() {
        api.sendRequest({"action": "get_friends", "page": 1, "per_page": defaultPerPageCount})
    }

    function showProfileView() {
        if (gameNetworkView)
            gameNetworkView.showPage("profile")
    }

    function showChallengeView() {
        if (gameNetworkView)
            gameNetworkView.showPage("challenges")
    }

    function showOpenChallengesForLoggedInUser() {
        api.sendRequest({"action": "get_user_challenges", "filter": "as_challenged", "state": "pending", "page": 1,
                         "per_page": defaultPerPageCount})
    }

    function showPendingChallengesOfFriends() {
        api.sendRequest({"action": "get_user_challenges", "filter": "as_challenger", "state": "pending", "page": 1,
                         "per_page": defaultPerPageCount})
    }

    function showChallengeHistory() {
        api.sendRequest({"action": "get_user_challenges", "filter": "as_challenger", "state": "completed",
                         "page": 1, "per_page": defaultPerPageCount})
    }

    function createChallenge(id) {
        sendWriteRequest({"action": "create_challenge", "challenged_id": id})
    }

    function acceptChallenge(id) {
        sendWriteRequest({"action": "accept_challenge", "challenge_id": id})
    }

    // Social-network login has no provider on this platform: nothing happens.
    function connectFacebookUser() {
        console.debug("LumoGameNetwork: connectFacebookUser has no social network on this platform")
    }

    function disconnectFacebookUser(clearLocalData, clearServerDataOfFacebookUser) {
        if (clearServerDataOfFacebookUser)
            deleteFacebookData()
        sendWriteRequest({"action": "disconnect_device", "device_id": gnUser.deviceId})
        if (clearLocalData) {
            gnStorage.clearAll()
            clearAllStoragesLocally()
        }
    }

    function deleteFacebookData() {
        sendWriteRequest({"action": "delete_user_facebook_data"})
    }

    // The full encrypted address of a package, without sending anything.
    function getUrlForPackageKey(key) {
        return api.urlFor({"action": "get_package", "key": key})
    }
}
