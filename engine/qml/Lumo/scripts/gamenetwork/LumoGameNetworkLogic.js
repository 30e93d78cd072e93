// The game network facade's logic: start-up, authentication, answers, scores, achievements, paging.

var sessionErrorCodes = [12, 14, 15, 100, 101, 111, 112]

function storeUser(gn) {
    gn.localStorage.setValue(gn.localStorage.userDataKey, gn.user.storedMap())
}

function start(gn) {
    var store = gn.localStorage
    if (gn.clearAllUserDataAtStartup) {
        store.clearAll()
        gn.clearAllStoragesLocally()
    }
    if (gn.clearOfflineSendingQueueAtStartup)
        store.clearValue(store.offlineSendingQueueKey)
    var scores = store.getValue(store.userScoresKey)
    if (scores && typeof scores === "object")
        gn.userScores = scores
    var achievements = store.getValue(store.userAchievementsKey)
    if (Array.isArray(achievements))
        gn.userAchievements = achievements
    gn.user.loadMap(store.getValue(store.userDataKey))
    var queue = store.getValue(store.offlineSendingQueueKey)
    if (Array.isArray(queue)) {
        gn.offlineSendingQueue = queue
    } else {
        gn.offlineSendingQueue = []
        store.setValue(store.offlineSendingQueueKey, [])
    }
    gn.api.timestamp = gn.user.timestamp
    gn.initialized = true
    gn.api.initialized = true
    if (gn.autoLogin)
        authenticateLocalPlayer(gn, false)
}

function authenticateLocalPlayer(gn, forcedLogin) {
    if (!gn.initialized)
        return
    if (forcedLogin)
        gn.user.authenticationToken = ""
    if (gn.user.authenticationToken !== "" && gn.user.userId !== 0) {
        gn.api.token = gn.user.authenticationToken
        gn.api.timestamp = gn.user.timestamp
        if (!gn.api.connectionError) {
            gn.api.authenticated = true
        }
        return
    }
    if (gn._loginPending)
        return
    gn.api.resetSession()
    var request = {"action": "login", "device_id": gn.user.deviceId, "platform": gn.platformName()}
    if (gn.user.facebookId !== "")
        request.facebook_id = gn.user.facebookId
    if (gn.user.facebookToken !== "")
        request.oauth_token = gn.user.facebookToken
    gn._loginPending = true
    gn.api.sendRequest(request)
}

function clearUserState(gn) {
    gn.userIdChangedOrAboutToChange()
    gn.userScores = ({})
    gn.userAchievements = undefined
    gn.userScoresInitiallySynced = false
    gn.userAchievementsInitiallySynced = false
    gn.friends = []
    gn.challenges = ({})
    gn.leaderboardPaging = ({})
    gn.localStorage.clearValue(gn.localStorage.userScoresKey)
    gn.localStorage.clearValue(gn.localStorage.userAchievementsKey)
}

function updateUser(gn, data) {
    if (!data)
        return
    var serverUser = data.user
    if (serverUser && serverUser.id !== undefined && gn.user.userId !== 0 && serverUser.id !== gn.user.userId)
        clearUserState(gn)
    var hadFacebook = gn.user.facebookId !== ""
    gn.user.updateFromServer(serverUser, data.oauth_token, data.oauth_token_valid)
    if (data.token)
        gn.user.authenticationToken = data.token
    storeUser(gn)
    var hasFacebook = gn.user.facebookId !== ""
    if (!hadFacebook && hasFacebook)
        gn.facebookSuccessfullyConnected()
    else if (hadFacebook && !hasFacebook)
        gn.facebookSuccessfullyDisconnected()
}

function becameAuthenticated(gn) {
    gn.api.sendRequest({"action": "get_user_scores", "keys": gn.leaderboardKeys()})
    gn.api.sendRequest({"action": "get_achievement_progress"})
    gn.sendOfflineRequests()
    gn.userAuthenticated()
}

function queuedForLeaderboard(gn, action, key) {
    var queue = gn.api._queue
    for (var i = 0; i < queue.length; ++i) {
        if (queue[i].action === action && queue[i].key === key)
            return true
    }
    for (var j = 0; j < gn.offlineSendingQueue.length; ++j) {
        if (gn.offlineSendingQueue[j].action === action && gn.offlineSendingQueue[j].key === key)
            return true
    }
    return false
}

function handleAnswer(gn, request, answer) {
    if (answer.status !== "success") {
        var data = answer.data || {}
        var code = data.code
        if (request.action === "login")
            gn._loginPending = false
        gn.handleError({"code": 2, "errorType": "serverResponseErrorStatus", "serverRequest": request,
                        "serverCode": code, "message": "Server response has an error."
                        + (data.message ? " " + data.message : "")})
        if (sessionErrorCodes.indexOf(code) !== -1 && request.action !== "login") {
            gn.user.authenticationToken = ""
            storeUser(gn)
            authenticateLocalPlayer(gn, true)
        }
        return
    }
    var result = answer.data
    var action = request.action
    if (request._requestId)
        gn.acknowledgeOfflineRequest(request)
    if (action === "login" || action === "update_user" || action === "disconnect_device") {
        if (action === "login")
            gn._loginPending = false
        updateUser(gn, result)
        if (action === "disconnect_device") {
            gn.disconnectFacebookUserSuccessfullyFinished()
            authenticateLocalPlayer(gn, true)
        }
    } else if (action === "delete_user_facebook_data") {
        gn.deleteFacebookDataSuccessfullyFinished()
    } else if (action === "submit_score" || action === "add_score") {
        var key = request.key
        var scores = gn.userScores || {}
        var queued = queuedForLeaderboard(gn, action, key)
        if (scores[key] && result && result.value !== undefined && scores[key].value !== result.value && !queued) {
            scores[key].value = result.value
            if (result.pos !== undefined)
                scores[key].pos = result.pos
            gn.userScores = scores
            gn.localStorage.setValue(gn.localStorage.userScoresKey, scores)
        }
        if (!queued)
            gn.userScoreInSync(key, result ? result.value : undefined)
        var challenges = result && result.challenges ? result.challenges : []
        for (var c = 0; c < challenges.length; ++c) {
            if (challenges[c].state === "completed")
                gn.challengeCompleted(challenges[c])
            else if (challenges[c].state === "pending" || challenges[c].state === "public")
                gn.challengeWithScoreSubmitted(challenges[c])
        }
        if (result && result.changed)
            gn.newHighscoreAfterServerApproval(key, result.value)
    } else if (action === "get_user_scores") {
        gn.userScores = result || {}
        gn.localStorage.setValue(gn.localStorage.userScoresKey, gn.userScores)
        gn.userScoresInitiallySynced = true
    } else if (action === "get_scores") {
        var paging = gn.leaderboardPaging
        paging[pagingKey(request.key, request.friends_only, request.time_limit)] = result
        gn.leaderboardPaging = paging
        gn.leaderboardScoresReceived(request.key, request.friends_only, request.time_limit, result)
    } else if (action === "get_achievement_progress") {
        gn.userAchievements = Array.isArray(result) ? result : []
        gn.localStorage.setValue(gn.localStorage.userAchievementsKey, gn.userAchievements)
        gn.saveChangedAchievementDefinitions()
        gn.userAchievementsInitiallySynced = true
    } else if (action === "add_achievement_progress") {
        replaceProgressEntry(gn, result)
        if (result && result.just_awarded)
            gn.achievementUnlockedAfterServerApproval(request.key)
    } else if (action === "save_achievement") {
        if (!gn._progressRequested) {
            gn._progressRequested = true
            gn.api.sendRequest({"action": "get_achievement_progress", "_callback": function () {
                gn._progressRequested = false
            }})
        }
    } else if (action === "get_friends") {
        gn.friends = result && result.friends ? result.friends : []
    } else if (action === "get_challenges" || action === "get_user_challenges" || action === "create_challenge"
               || action === "accept_challenge") {
        handleChallenges(gn, request, result)
    }
}

function pagingKey(key, friendsOnly, timeLimit) {
    return key + "|" + (friendsOnly ? "friends" : "all") + "|" + (timeLimit || 0)
}

function handleChallenges(gn, request, result) {
    var all = gn.challenges
    if (request.action === "create_challenge") {
        gn.challengeCreated(result)
        return
    }
    if (request.action === "accept_challenge") {
        gn.challengeAccepted(result)
        return
    }
    var list = result && result.challenges ? result.challenges : []
    var kept = []
    for (var i = 0; i < list.length; ++i) {
        if (list[i].challenger_score !== undefined)
            kept.push(list[i])
    }
    var name = request.action === "get_challenges" ? "public"
             : request.filter === "as_challenged" ? "open" : request.state === "completed" ? "history" : "pendingOfFriends"
    all[name] = kept
    gn.challenges = all
}

function replaceProgressEntry(gn, entry) {
    if (!entry || !entry.achievement)
        return
    var list = Array.isArray(gn.userAchievements) ? gn.userAchievements : []
    var replaced = false
    for (var i = 0; i < list.length; ++i) {
        if (list[i].achievement && list[i].achievement.key === entry.achievement.key) {
            // An unlock made here stays final while the service still waits for the definition.
            if (list[i].awarded_at && !entry.awarded_at)
                entry.awarded_at = list[i].awarded_at
            list[i] = entry
            replaced = true
        }
    }
    if (!replaced)
        list.push(entry)
    gn.userAchievements = list
    gn.localStorage.setValue(gn.localStorage.userAchievementsKey, list)
}

// New best score check; a missing entry or the service's -1 means no value in either sort order.
function isNewHighscore(current, score, sortOrder) {
    var none = current === undefined || current === null || current === -1 || current === 0
    if (sortOrder === "lowest_is_best")
        return current === undefined || current === null || current === -1 || score < current
    return none || score > current
}

function reportScore(gn, score, leaderboard, challengeIdArray, sortOrder, data, useForFacebook, relative) {
    var key = leaderboard ? leaderboard : gn.currentActiveLeaderboard
    var store = gn.localStorage
    var scores = store.getValue(store.userScoresKey)
    if (!scores || typeof scores !== "object")
        scores = {}
    if (!scores[key])
        scores[key] = {"pos": -1, "value": -1}
    var current = scores[key].value
    var value = score
    var isNew
    if (relative) {
        value = (current > 0 ? current : 0) + score
        isNew = true
    } else {
        isNew = isNewHighscore(current, score, sortOrder)
    }
    if (isNew) {
        scores[key].value = value
        store.setValue(store.userScoresKey, scores)
        gn.userScores = scores
        gn.newHighscore(key, value)
    }
    var request
    if (relative) {
        request = {"action": "add_score", "key": key, "value": score}
    } else {
        request = {"action": "submit_score", "key": key, "value": score,
                   "sort_order": sortOrder ? sortOrder : "highest_is_best",
                   "use_for_facebook": useForFacebook !== false}
    }
    if (data !== undefined)
        request.data = data
    if (challengeIdArray !== undefined)
        request.challenge_ids = challengeIdArray
    gn.sendWriteRequest(request)
    if (!relative && gn.gameCenterItem && gn.gameCenterItem.authenticated) {
        if (leaderboard)
            gn.gameCenterItem.reportScore(score, leaderboard)
        else
            gn.gameCenterItem.reportScore(score)
    }
}

function pad(number) {
    return number < 10 ? "0" + number : "" + number
}

function utcTimeText(date) {
    return date.getUTCFullYear() + "-" + pad(date.getUTCMonth() + 1) + "-" + pad(date.getUTCDate()) + "T"
            + pad(date.getUTCHours()) + ":" + pad(date.getUTCMinutes()) + ":" + pad(date.getUTCSeconds()) + "Z"
}

function incrementAchievement(gn, key, amount, bannerVisible) {
    var definition = gn.achievementByKey(key)
    if (!definition) {
        console.debug("ERROR: LumoGameNetwork: no achievement with the key " + key)
        return
    }
    if (amount === undefined || amount === null)
        amount = 1
    var list = Array.isArray(gn.userAchievements) ? gn.userAchievements : []
    var entry = null
    for (var i = 0; i < list.length; ++i) {
        if (list[i].achievement && list[i].achievement.key === key) {
            entry = list[i]
            break
        }
    }
    if (entry && entry.awarded_at)
        return
    if (!entry) {
        entry = {"achievement": {"key": key}, "counter": 0}
        list.push(entry)
    }
    entry.counter = Math.min(definition.target, (entry.counter || 0) + amount)
    if (entry.counter >= definition.target) {
        entry.awarded_at = utcTimeText(new Date())
        gn.achievementUnlocked(key)
    }
    gn.userAchievements = list
    gn.localStorage.setValue(gn.localStorage.userAchievementsKey, list)
    gn.sendWriteRequest({"action": "add_achievement_progress", "key": key, "amount": amount})
    if (gn.gameCenterItem && gn.gameCenterItem.authenticated)
        gn.gameCenterItem.reportAchievement(key, definition.percent * 100, bannerVisible === true)
}

var refusedWords = ["fuck", "shit", "cunt", "nigger", "bitch", "asshole", "nazi", "hitler", "whore"]

function isAcceptableUserName(name) {
    if (!name || name.length === 0)
        return false
    if (/^[0-9]/.test(name))
        return false
    var lower = name.toLowerCase()
    if (lower.indexOf(qsTr("me").toLowerCase() + " (") !== -1 || lower.indexOf(qsTr("player").toLowerCase()) !== -1)
        return false
    for (var i = 0; i < refusedWords.length; ++i) {
        if (lower.indexOf(refusedWords[i]) !== -1)
            return false
    }
    return true
}

// The achievement view's copy of progress into the definitions.
function copyProgressIntoDefinitions(gn) {
    var list = gn.userAchievements
    for (var i = 0; i < gn.achievements.length; ++i) {
        var definition = gn.achievements[i]
        var found = null
        if (Array.isArray(list)) {
            for (var j = 0; j < list.length; ++j) {
                if (list[j].achievement && list[j].achievement.key === definition.key)
                    found = list[j]
            }
        }
        definition.counter = found ? (found.counter || 0) : 0
        definition.awardedAt = found && found.awarded_at ? found.awarded_at : ""
        definition.updatedAt = found && found.achievement.updated_at ? found.achievement.updated_at : ""
        definition.createdAt = found && found.achievement.created_at ? found.achievement.created_at : ""
        if (found && found.achievement.picture_id !== undefined)
            definition.pictureId = found.achievement.picture_id
    }
}
